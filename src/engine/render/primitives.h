// Generated primitive meshes, centred on the origin, with normals and uvs. Each call makes a new
// mesh; PrimitiveMeshes (a world's RenderSystem::Primitives()) shares one per kind and parameters.
//   Box(size)                        edges along x, y, z
//   RoundedBox(size, radius, steps)  a box whose edges and corners are rounded by `radius`; with more
//                                    than one step, its one-step sibling is its shadow mesh
//   Sphere(radius, segments, rings)
//   Capsule(radius, height, segs)    along y; `height` is the whole length, caps included
//   Cylinder(radius, height, segs)   along y, capped
//   Cone(radius, height, segs)       base at y = -height/2, apex at +height/2
//   Plane(width, depth, cells)       in x-z, facing +y
//   Quad(width, height)              in x-y, facing -z (towards a camera that looks along +z)
// Scene files name the unit-sized defaults through a world's shared meshes (PrimitiveMeshes::ByName).
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace eng {

class Primitives {
 public:
  static std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1.0f));
  static std::shared_ptr<Mesh> RoundedBox(const Vec3& size = Vec3(1.0f), float radius = 0.15f, int steps = 3);
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
  static std::shared_ptr<Mesh> Plane(float width = 1.0f, float depth = 1.0f, int cells = 1);
  static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
};

}  // namespace eng
