// Generated meshes: closed, wound outwards, sized as asked, and shared per kind and parameters.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/primitives.h"

namespace {

// Generates primitive meshes and measures them instead of comparing stored vertices: bounds, unit
// normals, texture coordinates and winding. The table pairs each mesh with the size it should
// have, and one loop runs the same checks over the table. Further tests cover the per-world cache,
// the coarser mesh a rounded box casts its shadow with, the replacement of bad parameters, and
// what a hand-built mesh accepts as triangles.
struct Shape {
  const char* name;
  std::shared_ptr<eng::Mesh> mesh;
  eng::Vec3 size;  // expected bounds
  bool flat;       // a single face: no inside to point away from
};

std::vector<Shape> Shapes() {
  return {
      {"box", eng::Primitives::Box({2, 1, 3}), {2, 1, 3}, false},
      {"rounded box", eng::Primitives::RoundedBox({2, 1, 3}, 0.3f, 3), {2, 1, 3}, false},
      {"rounded box's shadow", eng::Primitives::RoundedBox({2, 1, 3}, 0.3f, 3)->ShadowMesh(), {2, 1, 3}, false},
      {"sphere", eng::Primitives::Sphere(0.5f, 16, 12), {1, 1, 1}, false},
      {"capsule", eng::Primitives::Capsule(0.5f, 2.0f, 16), {1, 2, 1}, false},
      {"cylinder", eng::Primitives::Cylinder(0.5f, 1.0f, 16), {1, 1, 1}, false},
      {"cone", eng::Primitives::Cone(0.5f, 1.0f, 16), {1, 1, 1}, false},
      {"plane", eng::Primitives::Plane(4, 2, 3), {4, 0, 2}, true},
      {"quad", eng::Primitives::Quad(1, 1), {1, 1, 0}, true},
  };
}

TEST(Primitives, AreSizedWoundOutwardsWithUnitNormalsAndUvs) {
  for (const Shape& s : Shapes()) {
    ASSERT_NE(s.mesh, nullptr) << s.name;
    const eng::Mesh& m = *s.mesh;
    const eng::Bounds& b = m.GetBounds();
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(b.max[a] - b.min[a], s.size[a], 1e-4f) << s.name << " axis " << a;
    // The shapes are centred on the origin, and the winding check below depends on that.
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(b.Center()[a], 0.0f, 1e-4f) << s.name;
    for (const eng::Vertex& v : m.Vertices()) {
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << s.name;
      EXPECT_GE(v.uv.x, -1e-5f) << s.name;
      EXPECT_LE(v.uv.x, 1.0f + 1e-5f) << s.name;
      EXPECT_GE(v.uv.y, -1e-5f) << s.name;
      EXPECT_LE(v.uv.y, 1.0f + 1e-5f) << s.name;
    }
    const auto& tris = m.Triangles(0);
    ASSERT_GT(tris.size(), 0u) << s.name;
    int inward = 0;
    for (size_t t = 0; t < tris.size(); t += 3) {
      const eng::Vertex& p0 = m.Vertices()[tris[t]];
      const eng::Vertex& p1 = m.Vertices()[tris[t + 1]];
      const eng::Vertex& p2 = m.Vertices()[tris[t + 2]];
      // Points to the side from which the corners run in the mesh's front order. Its length is
      // twice the triangle's area, so only its direction counts here.
      const eng::Vec3 face = glm::cross(p1.position - p0.position, p2.position - p0.position);
      const eng::Vec3 centroid = (p0.position + p1.position + p2.position) / 3.0f;
      // On a convex shape around the origin, the way from the origin to a triangle's middle leads
      // outwards. A flat shape contains the origin in its own plane, so the vertex normal has to
      // serve instead.
      const eng::Vec3 outward = s.flat ? p0.normal : centroid;
      // Zero counts as wrong as well, which also catches triangles without area.
      if (glm::dot(face, outward) <= 0.0f) ++inward;
      // Shading normals agree with the face they belong to.
      EXPECT_GT(glm::dot(face, p0.normal + p1.normal + p2.normal), 0.0f) << s.name;
    }
    EXPECT_EQ(inward, 0) << s.name;
  }
}

TEST(Primitives, FaceTexturesRunToTheViewersRight) {
  // Seen from the front (a camera looking along +z at the -z face), u grows towards +x.
  const auto quad = eng::Primitives::Quad();
  // The unit quad reaches from -0.5 to 0.5, so the left edge has u = 0 and the right edge u = 1.
  for (const eng::Vertex& v : quad->Vertices()) EXPECT_FLOAT_EQ(v.uv.x, v.position.x + 0.5f);
  const auto box = eng::Primitives::Box();
  for (const eng::Vertex& v : box->Vertices()) {
    // Picks the vertices of the front face by their normal; corners have separate vertices for the
    // other faces.
    if (v.normal.z < -0.5f) {
      EXPECT_FLOAT_EQ(v.uv.x, v.position.x + 0.5f);
    }
    if (v.normal.y > 0.5f) {
      EXPECT_FLOAT_EQ(v.uv.y, v.position.z + 0.5f);  // top: v runs forward
    }
  }
}

TEST(Primitives, AreSharedPerKindAndParametersWithinOneWorld) {
  eng::PrimitiveMeshes meshes;
  // Pointers are compared, so this asks for the very same mesh and not just an equal one.
  EXPECT_EQ(meshes.Box(), meshes.Box());
  EXPECT_EQ(meshes.ByName("box"), meshes.Box());
  EXPECT_NE(meshes.Box({1, 2, 1}), meshes.Box());
  // One differing parameter, 8 against 9, is enough for a separate mesh.
  EXPECT_NE(meshes.Sphere(0.5f, 8, 6), meshes.Sphere(0.5f, 9, 6));
  for (const char* name : {"box", "rounded_box", "sphere", "capsule", "cylinder", "cone", "plane", "quad"}) {
    EXPECT_NE(meshes.ByName(name), nullptr) << name;
  }
  // Another world's meshes, and Primitives' own, are new meshes.
  eng::PrimitiveMeshes other;
  EXPECT_NE(other.Box(), meshes.Box());
  EXPECT_NE(eng::Primitives::Box(), eng::Primitives::Box());
  eng::LogCapture log;
  // An unknown name gives null and an error that contains the name, not some default shape.
  EXPECT_EQ(meshes.ByName("torus"), nullptr);
  EXPECT_TRUE(log.Contains("torus", eng::LogLevel::Error));
}

TEST(Primitives, ARoundedBoxCastsItsShadowWithItsOneStepSibling) {
  eng::PrimitiveMeshes meshes;
  const auto fine = meshes.RoundedBox({2, 1, 3}, 0.3f, 3);
  const auto& coarse = fine->ShadowMesh();
  ASSERT_NE(coarse, nullptr);
  // The shadow mesh comes from the same cache: asking for the one-step box directly gives the same
  // object.
  EXPECT_EQ(coarse, meshes.RoundedBox({2, 1, 3}, 0.3f, 1));
  EXPECT_NE(eng::Primitives::RoundedBox({2, 1, 3}, 0.3f, 3)->ShadowMesh(), nullptr);
  // The sibling must have less than a third of the triangles, or the shadow pass would gain little
  // from it.
  EXPECT_LT(coarse->TriangleCount(0) * 3, fine->TriangleCount(0));
  // With equal submesh counts, a submesh index that is valid for one is valid for the other.
  EXPECT_EQ(coarse->SubmeshCount(), fine->SubmeshCount());
  // Nothing coarser to stand in for: the one-step box and the other primitives cast as they are.
  EXPECT_EQ(coarse->ShadowMesh(), nullptr);
  EXPECT_EQ(eng::Primitives::Sphere()->ShadowMesh(), nullptr);
  EXPECT_EQ(eng::Primitives::Box()->ShadowMesh(), nullptr);
}

TEST(Primitives, BadParametersFallBackWithAWarning) {
  eng::LogCapture log;
  // All three arguments are out of range, and each is expected to bring its own warning. The
  // radius falls back to 0.5, hence the top at 0.5.
  const auto sphere = eng::Primitives::Sphere(-1.0f, 2, 1);
  ASSERT_NE(sphere, nullptr);
  EXPECT_NEAR(sphere->GetBounds().max.y, 0.5f, 1e-5f);
  EXPECT_GT(sphere->TriangleCount(0), 0u);
  EXPECT_GE(log.Count(eng::LogLevel::Warning), 3);
  // A rounding radius larger than the box is cut to half its smallest side.
  const auto pill = eng::Primitives::RoundedBox({2, 1, 1}, 5.0f, 2);
  // Half the smallest side is 0.5. Cutting the radius leaves the box its full length of 2, so it
  // still ends at x = 1.
  EXPECT_NEAR(pill->GetBounds().max.x, 1.0f, 1e-4f);
}

TEST(Mesh, RefusesTrianglesOutsideItsVertices) {
  eng::LogCapture log;
  eng::Mesh mesh("custom");
  mesh.SetVertices({{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}});
  // With three vertices the highest valid index is 2. The call below fails for another reason: two
  // indices are no whole triangle. Both refusals leave the mesh without submeshes and log one
  // error each.
  EXPECT_FALSE(mesh.SetTriangles({0, 1, 3}));
  EXPECT_FALSE(mesh.SetTriangles({0, 1}));
  EXPECT_EQ(mesh.SubmeshCount(), 0);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
  // Filling submesh 1 first creates submesh 0 as an empty one, so the count is 2.
  EXPECT_TRUE(mesh.SetTriangles({0, 1, 2}, 1));
  EXPECT_EQ(mesh.SubmeshCount(), 2);
  EXPECT_EQ(mesh.TriangleCount(0), 0u);
  // Fewer vertices later would leave the triangles pointing past them: they go.
  mesh.SetVertices({{{0, 0, 0}}});
  EXPECT_EQ(mesh.SubmeshCount(), 0);
}

TEST(Mesh, RecalculatedNormalsFollowTheWinding) {
  eng::Mesh mesh;
  // The edges from the first corner are +z and +x, and their cross product in that order is (0, 1,
  // 0). Swapping the last two corners would turn the normals down.
  mesh.SetVertices({{{0, 0, 0}}, {{0, 0, 1}}, {{1, 0, 0}}});
  mesh.SetTriangles({0, 1, 2});
  mesh.RecalculateNormals();
  for (const eng::Vertex& v : mesh.Vertices()) EXPECT_NEAR(v.normal.y, 1.0f, 1e-6f);
}

}  // namespace
