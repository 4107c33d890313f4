/*
 * Builds vertex and index lists for simple solids and wraps them in a new Mesh. The public
 * functions first replace unusable parameters, then name the mesh after the corrected values and
 * call a Make function. That function adds vertices to a Builder, joins them with Grid or
 * Triangle, and ends with Finish. Triangle settles the winding from the vertex normals, so the
 * Make functions may list corners in either direction but must give normals that point outward.
 */
#include "engine/render/primitives.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

// Collects one mesh. Finish moves both lists out, so a Builder serves for one mesh.
struct Builder {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;

  std::uint32_t Add(const Vec3& p, const Vec3& n, const Vec2& uv) {
    vertices.push_back(Vertex{p, n, uv, Vec4(1.0f)});
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  // The cross product's length is twice the triangle's area, so the test compares its square and
  // drops slivers before they reach the index list. Swapping b and c reverses the winding without
  // changing the shape.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 cross =
        glm::cross(vertices[b].position - vertices[a].position, vertices[c].position - vertices[a].position);
    if (glm::dot(cross, cross) < 1e-20f) return;  // the degenerate halves of pole quads
    // Every primitive is convex around its normals: wind each triangle to face them.
    const Vec3 n = vertices[a].normal + vertices[b].normal + vertices[c].normal;
    if (glm::dot(cross, n) < 0.0f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  // A grid of (columns + 1) x (rows + 1) vertices, row-major, as two triangles per cell.
  void Grid(std::uint32_t first, int columns, int rows) {
    const std::uint32_t stride = static_cast<std::uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        // With 2 columns the stride is 3, so from first 0 the cell at row 1, column 0 has corners
        // 3, 4, 7 and 6.
        std::uint32_t i0 = first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
        std::uint32_t i1 = i0 + 1, i2 = i0 + stride + 1, i3 = i0 + stride;
        Triangle(i0, i1, i2);
        Triangle(i0, i2, i3);
      }
    }
  }
  std::shared_ptr<Mesh> Finish(const std::string& name) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(indices));
    return mesh;
  }
};

// The six faces of a box: outward normal and the face's up. A face's texture runs along
// right = normal x up, which is the viewer's right in the engine's axes.
struct Face {
  Vec3 normal;
  Vec3 up;
};
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}},   {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}},
};

// Grid coordinates in -1..1 along one face axis for a rounded box: `steps` around each rounded
// edge, with the flat middle between them.
std::vector<float> RoundedSamples(float half, float radius, int steps) {
  // The tangent spaces the samples by equal angles once MakeBox pulls them onto the arc; this face
  // covers 45 degrees of the edge and its neighbour the rest. With half 0.5, radius 0.15 and 3
  // steps, the upper samples are about 0.35, 0.39, 0.437 and 0.5.
  std::vector<float> out;
  const float inner = half - radius;
  for (int i = steps; i >= 1; --i) {
    float a = (kPi / 4.0f) * static_cast<float>(i) / static_cast<float>(steps);
    out.push_back(-inner - radius * std::tan(a));
  }
  out.push_back(-inner);
  // When the radius is the whole half size the two middle samples would coincide, so one is kept.
  if (inner > 1e-6f) out.push_back(inner);
  for (int i = 1; i <= steps; ++i) {
    float a = (kPi / 4.0f) * static_cast<float>(i) / static_cast<float>(steps);
    out.push_back(inner + radius * std::tan(a));
  }
  return out;
}

// Builds the faces one by one, with vertices of their own so that normals and uvs can differ along
// shared edges. A radius of 0 means sharp edges: `steps` is ignored and a face is a single quad,
// 24 vertices in total.
std::shared_ptr<Mesh> MakeBox(const Vec3& size, float radius, int steps, const std::string& name) {
  Builder b;
  const Vec3 half = size * 0.5f;
  for (const Face& f : kFaces) {
    const Vec3 right = glm::cross(f.normal, f.up);
    // right and up are unit axes, possibly negative, so the absolute dot product picks the
    // matching half size.
    const float hr = std::abs(glm::dot(half, right));
    const float hu = std::abs(glm::dot(half, f.up));
    const float hn = std::abs(glm::dot(half, f.normal));
    std::vector<float> xs = {-hr, hr}, ys = {-hu, hu};
    if (radius > 0.0f) {
      xs = RoundedSamples(hr, radius, steps);
      ys = RoundedSamples(hu, radius, steps);
    }
    const std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
    for (float y : ys) {
      for (float x : xs) {
        Vec3 p = right * x + f.up * y + f.normal * hn;
        Vec3 n = f.normal;
        if (radius > 0.0f) {
          // Rounds by distance from an inner box shrunk by the radius: q is the nearest point of
          // that box, and the vertex is set `radius` away from it in the same direction. In the
          // flat middle this leaves p where it was. The radius must not exceed the smallest half
          // size, or the clamp limits would cross.
          const Vec3 inner = half - Vec3(radius);
          const Vec3 q = glm::clamp(p, -inner, inner);
          const Vec3 d = p - q;
          const float len = glm::length(d);
          if (len > 1e-6f) {
            n = d / len;
            p = q + n * radius;
          }
        }
        // The uv comes from the flat grid position, before rounding: x 0.35 with hr 0.5 gives
        // 0.85.
        const Vec2 uv((x / hr) * 0.5f + 0.5f, (y / hu) * 0.5f + 0.5f);
        b.Add(p, n, glm::clamp(uv, Vec2(0.0f), Vec2(1.0f)));
      }
    }
    b.Grid(first, static_cast<int>(xs.size()) - 1, static_cast<int>(ys.size()) - 1);
  }
  return b.Finish(name);
}

// A ring of `segments` + 1 vertices (the seam doubled for its uv) at height y. The angle starts at
// -z and turns towards +x, so u grows to the right as seen from outside.
void Ring(Builder& b, float radius, float y, const Vec3& normalScale, float normalY, float v, int segments) {
  for (int s = 0; s <= segments; ++s) {
    float u = static_cast<float>(s) / static_cast<float>(segments);
    float a = -kPi * 0.5f + u * 2.0f * kPi;
    Vec3 dir(std::cos(a), 0.0f, std::sin(a));
    // The scale and normalY set the tilt: a scale of 1 with normalY 0 points straight out, as on a
    // cylinder wall, and a scale of 0 with normalY 1 points straight up, as at a pole.
    Vec3 n = glm::normalize(Vec3(dir.x * normalScale.x, normalY, dir.z * normalScale.z));
    b.Add(Vec3(dir.x * radius, y, dir.z * radius), n, Vec2(u, v));
  }
}

// Closes an end with a fan around a centre vertex. The rim is added again instead of reusing the
// wall's vertices, because it needs the cap's flat normal and a disc-shaped uv.
void Cap(Builder& b, float radius, float y, float normalY, int segments) {
  const std::uint32_t centre = b.Add(Vec3(0.0f, y, 0.0f), Vec3(0.0f, normalY, 0.0f), Vec2(0.5f));
  const std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    float a = -kPi * 0.5f + 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    Vec3 p(std::cos(a) * radius, y, std::sin(a) * radius);
    b.Add(p, Vec3(0.0f, normalY, 0.0f), Vec2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
  }
  for (int s = 0; s < segments; ++s) {
    b.Triangle(centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s) + 1);
  }
}

// Sphere rings from the top pole down; `stretch` moves the upper half up and the lower half down
// (a capsule), with v measured over the whole height.
std::shared_ptr<Mesh> MakeRoundBody(float radius, float stretch, int segments, int rings, const std::string& name) {
  Builder b;
  const float total = 2.0f * (radius + stretch);
  int rows = 0;
  for (int r = 0; r <= rings; ++r) {
    float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
    float y = std::cos(theta) * radius;
    float ringRadius = std::sin(theta) * radius;
    auto addRing = [&](float offset) {
      float py = y + offset;
      Ring(b, ringRadius, py, Vec3(std::sin(theta)), std::cos(theta), (py + total * 0.5f) / total, segments);
      ++rows;
    };
    // A capsule's equator ring is added twice, at +stretch and -stretch, and the grid row between
    // the copies is the straight wall. With radius 0.5 and stretch 0.5 those copies have v 0.75
    // and 0.25.
    if (stretch > 0.0f && 2 * r == rings) {
      addRing(stretch);
      addRing(-stretch);
    } else {
      addRing(2 * r < rings ? stretch : -stretch);
    }
  }
  b.Grid(0, segments, rows - 1);
  return b.Finish(name);
}

std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments, const std::string& name) {
  Builder b;
  const float h = height * 0.5f;
  Ring(b, radius, -h, Vec3(1.0f), 0.0f, 0.0f, segments);
  Ring(b, radius, h, Vec3(1.0f), 0.0f, 1.0f, segments);
  b.Grid(0, segments, 1);
  Cap(b, radius, h, 1.0f, segments);
  Cap(b, radius, -h, -1.0f, segments);
  return b.Finish(name);
}

std::shared_ptr<Mesh> MakeCone(float radius, float height, int segments, const std::string& name) {
  Builder b;
  const float h = height * 0.5f;
  // Side normals lean up by the slope; the apex is one vertex per side face for smooth shading.
  const Vec3 slope(height, radius, height);
  Ring(b, radius, -h, slope, radius, 0.0f, segments);
  const std::uint32_t apexFirst = static_cast<std::uint32_t>(b.vertices.size());
  for (int s = 0; s < segments; ++s) {
    // The half step puts an apex vertex's normal and u midway between the two rim vertices of its
    // face.
    float u = (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
    float a = -kPi * 0.5f + u * 2.0f * kPi;
    Vec3 n = glm::normalize(Vec3(std::cos(a) * height, radius, std::sin(a) * height));
    b.Add(Vec3(0.0f, h, 0.0f), n, Vec2(u, 1.0f));
  }
  for (int s = 0; s < segments; ++s) {
    b.Triangle(static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(s) + 1,
               apexFirst + static_cast<std::uint32_t>(s));
  }
  Cap(b, radius, -h, -1.0f, segments);
  return b.Finish(name);
}

std::shared_ptr<Mesh> MakePlane(float width, float depth, int cells, const std::string& name) {
  Builder b;
  for (int r = 0; r <= cells; ++r) {
    for (int c = 0; c <= cells; ++c) {
      float u = static_cast<float>(c) / static_cast<float>(cells);
      float v = static_cast<float>(r) / static_cast<float>(cells);
      b.Add(Vec3((u - 0.5f) * width, 0.0f, (v - 0.5f) * depth), Vec3(0, 1, 0), Vec2(u, v));
    }
  }
  b.Grid(0, cells, cells);
  return b.Finish(name);
}

std::shared_ptr<Mesh> MakeQuad(float width, float height, const std::string& name) {
  // The corners go in Grid's row-major order, bottom row first; listed around the edge instead,
  // the two triangles would not fill the rectangle.
  Builder b;
  const Vec3 n(0, 0, -1);
  b.Add(Vec3(-0.5f * width, -0.5f * height, 0), n, Vec2(0, 0));
  b.Add(Vec3(0.5f * width, -0.5f * height, 0), n, Vec2(1, 0));
  b.Add(Vec3(-0.5f * width, 0.5f * height, 0), n, Vec2(0, 1));
  b.Add(Vec3(0.5f * width, 0.5f * height, 0), n, Vec2(1, 1));
  b.Grid(0, 1, 1);
  return b.Finish(name);
}

float Positive(float v, float fallback, const char* what) {
  // The comparison is false for NaN, so NaN, zero, negative and infinite values all take the
  // fallback.
  if (v > 0.0f && std::isfinite(v)) return v;
  Log::Warning("Primitive {} {} is not positive; {} is used", what, v, fallback);
  return fallback;
}

int AtLeast(int v, int least, const char* what) {
  if (v >= least) return v;
  Log::Warning("Primitive {} {} is below {}; {} is used", what, v, least, least);
  return least;
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Box(const Vec3& size) {
  const Vec3 s(Positive(size.x, 1.0f, "box size"), Positive(size.y, 1.0f, "box size"),
               Positive(size.z, 1.0f, "box size"));
  const std::string name = fmt::format("box:{}:{}:{}", s.x, s.y, s.z);
  return MakeBox(s, 0.0f, 0, name);
}

std::shared_ptr<Mesh> Primitives::RoundedBox(const Vec3& size, float radius, int steps) {
  const Vec3 s(Positive(size.x, 1.0f, "box size"), Positive(size.y, 1.0f, "box size"),
               Positive(size.z, 1.0f, "box size"));
  const float halfSmallest = std::min({s.x, s.y, s.z}) * 0.5f;
  // A size of 1 x 1 x 0.2 cuts a radius of 0.15 down to 0.1. A radius of 0 does not give sharp
  // edges: it is replaced by 0.15 and then capped as well.
  const float r = std::min(Positive(radius, 0.15f, "rounding radius"), halfSmallest);
  const int n = AtLeast(steps, 1, "rounding steps");
  const std::string name = fmt::format("rounded_box:{}:{}:{}:{}:{}", s.x, s.y, s.z, r, n);
  auto mesh = MakeBox(s, r, n, name);
  // One step turns each rounded edge into two facets that stray from the arc by under 8 % of the
  // radius: well inside a shadow-map texel for every rounding the game uses, at a third of the
  // triangles of two steps.
  if (n > 1) mesh->SetShadowMesh(RoundedBox(s, r, 1));
  return mesh;
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
  const float r = Positive(radius, 0.5f, "sphere radius");
  const int s = AtLeast(segments, 3, "sphere segments");
  const int n = AtLeast(rings, 2, "sphere rings");
  const std::string name = fmt::format("sphere:{}:{}:{}", r, s, n);
  return MakeRoundBody(r, 0.0f, s, n, name);
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments) {
  const float r = Positive(radius, 0.5f, "capsule radius");
  // A height below the diameter is raised to it, which makes the stretch 0 and the body a plain
  // sphere.
  const float h = std::max(Positive(height, 2.0f, "capsule height"), 2.0f * r);
  // The ring count follows from the segments: 24 give 12 rings, 14 give 6, and fewer than 8 fall
  // back to 4.
  const int s = AtLeast(segments, 3, "capsule segments");
  // Rings are even so the equator, where the halves part, is one of them.
  const int rings = std::max(4, (s / 2) & ~1);
  const std::string name = fmt::format("capsule:{}:{}:{}", r, h, s);
  return MakeRoundBody(r, h * 0.5f - r, s, rings, name);
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
  const float r = Positive(radius, 0.5f, "cylinder radius");
  const float h = Positive(height, 1.0f, "cylinder height");
  const int s = AtLeast(segments, 3, "cylinder segments");
  const std::string name = fmt::format("cylinder:{}:{}:{}", r, h, s);
  return MakeCylinder(r, h, s, name);
}

std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments) {
  const float r = Positive(radius, 0.5f, "cone radius");
  const float h = Positive(height, 1.0f, "cone height");
  const int s = AtLeast(segments, 3, "cone segments");
  const std::string name = fmt::format("cone:{}:{}:{}", r, h, s);
  return MakeCone(r, h, s, name);
}

std::shared_ptr<Mesh> Primitives::Plane(float width, float depth, int cells) {
  const float w = Positive(width, 1.0f, "plane width");
  const float d = Positive(depth, 1.0f, "plane depth");
  const int c = AtLeast(cells, 1, "plane cells");
  const std::string name = fmt::format("plane:{}:{}:{}", w, d, c);
  return MakePlane(w, d, c, name);
}

std::shared_ptr<Mesh> Primitives::Quad(float width, float height) {
  const float w = Positive(width, 1.0f, "quad width");
  const float h = Positive(height, 1.0f, "quad height");
  const std::string name = fmt::format("quad:{}:{}", w, h);
  return MakeQuad(w, h, name);
}

}  // namespace eng
