// Small draws of one material gathered into one. GLES 3.0 has no multi-draw, so the vertices of each
// instance are placed in world space on the CPU (normals as the surface shader turns them, colours
// times the instance's colour, mirrored instances wound the other way) and drawn in one call with an
// identity instance: a vehicle of forty primitives costs a draw per material, not one per primitive.
// The storage is kept from pass to pass, so a steady scene allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/mesh.h"

namespace eng {

class MergedGeometry {
 public:
  // A mesh drawn more often than this, or with more vertices in all, stays one instanced draw (the ore
  // fragments, a ground): placing it on the CPU would cost more than the draw it saves.
  static constexpr std::uint32_t kMaxInstances = 64;
  static constexpr std::size_t kMaxVertices = 6000;
  static bool Takes(std::size_t meshVertices, std::uint32_t instances) {
    return instances <= kMaxInstances && meshVertices * instances <= kMaxVertices;
  }

  MergedGeometry() = default;
  ~MergedGeometry();  // deletes its buffers when their context is still the one seen last
  MergedGeometry(const MergedGeometry&) = delete;
  MergedGeometry& operator=(const MergedGeometry&) = delete;

  void Clear();
  // Adds `instances` of `mesh`'s `submesh`.
  void Append(const Mesh& mesh, int submesh, std::span<const InstanceData> instances);
  std::uint32_t IndexCount() const { return static_cast<std::uint32_t>(indices_.size()); }
  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }

  // Uploads what was added since Clear() (once) and binds the vertex array; false (logged once) when
  // there is nothing or GL did not take it.
  bool Bind();

 private:
  bool Upload();
  void Release();

  std::vector<Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  bool uploaded_ = false;
  bool uploadFailed_ = false;
  bool uploadFailureLogged_ = false;
  std::uint32_t generation_ = 0;
  std::uint32_t vao_ = 0;
  std::uint32_t vbo_ = 0;
  std::uint32_t ibo_ = 0;
};

}  // namespace eng
