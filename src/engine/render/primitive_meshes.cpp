/*
 * Caches generated meshes in one map, keyed by text made of the kind and its parameters. The shape
 * methods build the key and a small function that calls Primitives; Shared runs that function on
 * the first request and returns the stored mesh for later ones. ByName goes through the same
 * methods with their default arguments, so it shares meshes with explicit calls of equal values.
 */
#include "engine/render/primitive_meshes.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/primitives.h"

namespace eng {

template <typename Make>
std::shared_ptr<Mesh> PrimitiveMeshes::Shared(std::string key, Make&& make) {
  // Keyed by the parameters as asked: parameters that Primitives corrects make their own mesh.
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return it->second;
  // make may come back into Shared and add entries of its own, as RoundedBox does, so the new mesh
  // is inserted afterwards without reusing `it`.
  std::shared_ptr<Mesh> mesh = make();
  meshes_.emplace(std::move(key), mesh);
  return mesh;
}

std::shared_ptr<Mesh> PrimitiveMeshes::Box(const Vec3& size) {
  return Shared(fmt::format("box:{}:{}:{}", size.x, size.y, size.z), [&] { return Primitives::Box(size); });
}

// With steps 3 a first call can store two meshes: the one-step sibling, inserted while the outer
// one is still being made, and then the box itself. The recursion ends there because Primitives
// gives a one-step box no shadow mesh.
std::shared_ptr<Mesh> PrimitiveMeshes::RoundedBox(const Vec3& size, float radius, int steps) {
  return Shared(fmt::format("rounded_box:{}:{}:{}:{}:{}", size.x, size.y, size.z, radius, steps), [&] {
    auto mesh = Primitives::RoundedBox(size, radius, steps);
    // The coarser sibling is shared too, with whoever asks for it by name.
    if (mesh->ShadowMesh()) mesh->SetShadowMesh(RoundedBox(size, radius, 1));
    return mesh;
  });
}

std::shared_ptr<Mesh> PrimitiveMeshes::Sphere(float radius, int segments, int rings) {
  return Shared(fmt::format("sphere:{}:{}:{}", radius, segments, rings),
                [&] { return Primitives::Sphere(radius, segments, rings); });
}

std::shared_ptr<Mesh> PrimitiveMeshes::Capsule(float radius, float height, int segments) {
  return Shared(fmt::format("capsule:{}:{}:{}", radius, height, segments),
                [&] { return Primitives::Capsule(radius, height, segments); });
}

std::shared_ptr<Mesh> PrimitiveMeshes::Cylinder(float radius, float height, int segments) {
  return Shared(fmt::format("cylinder:{}:{}:{}", radius, height, segments),
                [&] { return Primitives::Cylinder(radius, height, segments); });
}

std::shared_ptr<Mesh> PrimitiveMeshes::Cone(float radius, float height, int segments) {
  return Shared(fmt::format("cone:{}:{}:{}", radius, height, segments),
                [&] { return Primitives::Cone(radius, height, segments); });
}

std::shared_ptr<Mesh> PrimitiveMeshes::Plane(float width, float depth, int cells) {
  return Shared(fmt::format("plane:{}:{}:{}", width, depth, cells),
                [&] { return Primitives::Plane(width, depth, cells); });
}

std::shared_ptr<Mesh> PrimitiveMeshes::Quad(float width, float height) {
  return Shared(fmt::format("quad:{}:{}", width, height), [&] { return Primitives::Quad(width, height); });
}

// The match is exact and case-sensitive.
std::shared_ptr<Mesh> PrimitiveMeshes::ByName(std::string_view name) {
  if (name == "box") return Box();
  if (name == "rounded_box") return RoundedBox();
  if (name == "sphere") return Sphere();
  if (name == "capsule") return Capsule();
  if (name == "cylinder") return Cylinder();
  if (name == "cone") return Cone();
  if (name == "plane") return Plane();
  if (name == "quad") return Quad();
  Log::Error("No primitive mesh is named '{}'", name);
  return nullptr;
}

}  // namespace eng
