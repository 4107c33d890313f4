// Mesh: vertices and one triangle list per submesh, kept on the CPU and uploaded to GL on first
// draw (and again after a change or in a new context). Triangles wind so that (b - a) x (c - a)
// points out of the surface. Creating and editing a mesh needs no GL context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct Vertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec2 uv{0.0f};
  Vec4 color{1.0f};
};

struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Extents() const { return (max - min) * 0.5f; }
};

// Makes a vertex array with its vertex and index buffers for Vertex data, the per-instance model rows
// read from the renderer's instance buffer, and leaves all three bound (render files only: GL names).
void CreateVertexArray(std::uint32_t& vao, std::uint32_t& vbo, std::uint32_t& ibo);

class Mesh {
 public:
  explicit Mesh(std::string name = {});
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& Name() const { return name_; }

  void SetVertices(std::vector<Vertex> vertices);
  // Replaces the triangles of `submesh`, adding submeshes up to it. Refused (logged) when an index
  // is outside the vertices or the count is not a multiple of 3.
  bool SetTriangles(std::vector<std::uint32_t> indices, int submesh = 0);
  // Normals from the triangles, averaged over the faces that share a vertex.
  void RecalculateNormals();

  const std::vector<Vertex>& Vertices() const { return vertices_; }
  int SubmeshCount() const { return static_cast<int>(submeshes_.size()); }
  const std::vector<std::uint32_t>& Triangles(int submesh) const;
  std::size_t TriangleCount(int submesh) const { return Triangles(submesh).size() / 3; }
  const Bounds& GetBounds() const { return bounds_; }

  // A coarser stand-in of the same shape and submeshes, drawn into the shadow map instead of this
  // mesh: detail finer than a shadow-map texel only costs triangles there. Null: the mesh itself.
  const std::shared_ptr<Mesh>& ShadowMesh() const { return shadowMesh_; }
  void SetShadowMesh(std::shared_ptr<Mesh> mesh) { shadowMesh_ = std::move(mesh); }

  // GL side, for the renderer: makes the vertex array current (uploading when needed); false when
  // the mesh has nothing to draw.
  bool Bind();
  std::uint32_t IndexOffset(int submesh) const;  // in indices, into the shared index buffer
  std::uint32_t IndexCount(int submesh) const;

 private:
  void RecalculateBounds();
  void Release();
  // False (logged once) when GL did not take the buffers.
  bool Upload();

  std::string name_;
  std::vector<Vertex> vertices_;
  std::vector<std::vector<std::uint32_t>> submeshes_;
  std::vector<std::uint32_t> offsets_;
  Bounds bounds_;
  std::shared_ptr<Mesh> shadowMesh_;
  bool dirty_ = true;
  bool uploadFailed_ = false;
  bool uploadFailureLogged_ = false;
  std::uint32_t vao_ = 0;
  std::uint32_t vbo_ = 0;
  std::uint32_t ibo_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace eng
