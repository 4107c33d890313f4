// The primitive meshes one world shares (RenderSystem::Primitives()): one per kind and parameters,
// so that every stone of a kind draws the same mesh and their draws become one instanced draw. The
// meshes and their GL objects belong to that world; treat a shared primitive as read-only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace eng {

class PrimitiveMeshes {
 public:
  PrimitiveMeshes() = default;
  PrimitiveMeshes(const PrimitiveMeshes&) = delete;
  PrimitiveMeshes& operator=(const PrimitiveMeshes&) = delete;

  // As Primitives' functions of the same names (primitives.h), made on the first call.
  std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1.0f));
  std::shared_ptr<Mesh> RoundedBox(const Vec3& size = Vec3(1.0f), float radius = 0.15f, int steps = 3);
  std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
  std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
  std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
  std::shared_ptr<Mesh> Plane(float width = 1.0f, float depth = 1.0f, int cells = 1);
  std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
  // The unit-sized defaults by the names scene files use: "box", "rounded_box", "sphere", "capsule",
  // "cylinder", "cone", "plane", "quad"; null (logged) for another name.
  std::shared_ptr<Mesh> ByName(std::string_view name);

  std::size_t Count() const { return meshes_.size(); }

 private:
  template <typename Make>
  std::shared_ptr<Mesh> Shared(std::string key, Make&& make);

  std::map<std::string, std::shared_ptr<Mesh>> meshes_;
};

}  // namespace eng
