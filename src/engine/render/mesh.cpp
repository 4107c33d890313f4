/*
 * Keeps a mesh's vertices and per-submesh triangle lists on the CPU and mirrors them into one
 * vertex buffer and one index buffer. The setters check indices and mark the mesh dirty without
 * touching GL; Bind() later calls Upload() if the mesh is dirty or the context generation has
 * changed. Upload() joins the submesh lists end to end and records where each begins, which
 * IndexOffset() then reports. Vertices have to be set before the triangles that refer to them.
 */
#include "engine/render/mesh.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include "engine/core/log.h"
#include "engine/render/gl_state.h"
#include "engine/render/gl_upload.h"
#include "engine/render/shader.h"

namespace eng {

void CreateVertexArray(std::uint32_t& vao, std::uint32_t& vbo, std::uint32_t& ibo) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  // The vertex array must be bound first, because it records the element buffer binding and the
  // attribute setup that follow.
  GlState::BindVertexArray(vao);
  GlState::BindArrayBuffer(vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(attrib::kPosition);
  // The pointer call ties the attribute to the buffer bound to GL_ARRAY_BUFFER at this moment, so
  // vbo has to be bound by now.
  glVertexAttribPointer(attrib::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(attrib::kNormal);
  glVertexAttribPointer(attrib::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(attrib::kUv);
  glVertexAttribPointer(attrib::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(attrib::kColor);
  glVertexAttribPointer(attrib::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  // The per-instance attributes read the renderer's instance buffer, pointed at before each draw.
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(attrib::kModel0 + i);
    // Divisor 1 moves these attributes on once per instance instead of once per vertex.
    glVertexAttribDivisor(attrib::kModel0 + i, 1);
  }
}

namespace {
// Triangles() returns a reference, so an invalid submesh needs an empty list that outlives the
// call.
const std::vector<std::uint32_t> kNoIndices;
}  // namespace

Mesh::Mesh(std::string name) : name_(std::move(name)) {}

Mesh::~Mesh() { Release(); }

void Mesh::SetVertices(std::vector<Vertex> vertices) {
  vertices_ = std::move(vertices);
  // Triangles that point past the new vertices would read outside the buffer.
  bool outside = false;
  for (const auto& list : submeshes_) {
    // One index out of range drops every submesh, not just its own. With 3 new vertices, an index
    // of 3 is already outside.
    for (std::uint32_t i : list) outside = outside || i >= vertices_.size();
  }
  if (outside) {
    Log::Warning("Mesh '{}': vertices replaced by fewer, its triangles are dropped", name_);
    submeshes_.clear();
  }
  RecalculateBounds();
  dirty_ = true;
}

bool Mesh::SetTriangles(std::vector<std::uint32_t> indices, int submesh) {
  if (submesh < 0) {
    Log::Error("Mesh '{}': submesh {} does not exist", name_, submesh);
    return false;
  }
  if (indices.size() % 3 != 0) {
    Log::Error("Mesh '{}': {} indices are not whole triangles", name_, indices.size());
    return false;
  }
  for (std::uint32_t i : indices) {
    if (i >= vertices_.size()) {
      Log::Error("Mesh '{}': index {} is outside its {} vertices", name_, i, vertices_.size());
      return false;
    }
  }
  // Reached only after all checks have passed, so a refused call leaves the mesh as it was.
  // Setting submesh 2 on an empty mesh also creates 0 and 1 with no triangles.
  if (static_cast<int>(submeshes_.size()) <= submesh) submeshes_.resize(static_cast<size_t>(submesh) + 1);
  submeshes_[static_cast<size_t>(submesh)] = std::move(indices);
  dirty_ = true;
  return true;
}

void Mesh::RecalculateNormals() {
  for (Vertex& v : vertices_) v.normal = Vec3(0.0f);
  for (const auto& list : submeshes_) {
    for (size_t t = 0; t + 2 < list.size(); t += 3) {
      // The indices need no check here: SetTriangles() refuses any outside the vertices, and
      // SetVertices() drops the lists if the new vertices are too few.
      Vertex& a = vertices_[list[t]];
      Vertex& b = vertices_[list[t + 1]];
      Vertex& c = vertices_[list[t + 2]];
      // Unnormalised: larger faces weigh more.
      Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
      a.normal += n;
      b.normal += n;
      c.normal += n;
    }
  }
  for (Vertex& v : vertices_) {
    float len = glm::length(v.normal);
    // A vertex that no triangle uses, or whose face normals cancel out, has no direction to
    // normalise and gets straight up instead of a division by zero.
    v.normal = len > 1e-12f ? v.normal / len : Vec3(0.0f, 1.0f, 0.0f);
  }
  dirty_ = true;
}

const std::vector<std::uint32_t>& Mesh::Triangles(int submesh) const {
  if (submesh < 0 || submesh >= SubmeshCount()) return kNoIndices;
  return submeshes_[static_cast<size_t>(submesh)];
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds{};
    return;
  }
  // Starting from a real vertex rather than from zero keeps the origin out of the box when the
  // mesh lies away from it.
  bounds_.min = bounds_.max = vertices_.front().position;
  for (const Vertex& v : vertices_) {
    bounds_.min = glm::min(bounds_.min, v.position);
    bounds_.max = glm::max(bounds_.max, v.position);
  }
}

std::uint32_t Mesh::IndexOffset(int submesh) const {
  // The offsets date from the last Upload(), so this is meaningful after Bind(); before the first
  // upload it returns 0.
  return submesh >= 0 && submesh < static_cast<int>(offsets_.size()) ? offsets_[static_cast<size_t>(submesh)] : 0;
}

std::uint32_t Mesh::IndexCount(int submesh) const { return static_cast<std::uint32_t>(Triangles(submesh).size()); }

void Mesh::Release() {
  // Names are deleted only in the context generation that made them; otherwise they are just
  // forgotten.
  if (generation_ == GlState::Generation()) {
    if (vao_) {
      GlState::ForgetVertexArray(vao_);
      glDeleteVertexArrays(1, &vao_);
    }
    if (vbo_) {
      GlState::ForgetBuffer(vbo_);
      glDeleteBuffers(1, &vbo_);
    }
    if (ibo_) glDeleteBuffers(1, &ibo_);
  }
  vao_ = vbo_ = ibo_ = 0;
}

bool Mesh::Upload() {
  GlUpload::ClearErrors();
  if (generation_ != GlState::Generation()) {
    // Names of a dead context: nothing to delete.
    vao_ = vbo_ = ibo_ = 0;
    generation_ = GlState::Generation();
  }
  if (!vao_) {
    CreateVertexArray(vao_, vbo_, ibo_);
  } else {
    GlState::BindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array, so it needs its own bind before
    // glBufferData; the element buffer comes with the vertex array.
    GlState::BindArrayBuffer(vbo_);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STATIC_DRAW);
  offsets_.clear();
  std::vector<std::uint32_t> all;
  for (const auto& list : submeshes_) {
    // Submeshes of 6 and 3 indices get offsets 0 and 6, counted in indices and not in bytes.
    offsets_.push_back(static_cast<std::uint32_t>(all.size()));
    all.insert(all.end(), list.begin(), list.end());
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(std::uint32_t)), all.data(),
               GL_STATIC_DRAW);
  // Cleared before the error check, so a failed upload is not repeated on every Bind();
  // uploadFailed_ makes those calls return false.
  dirty_ = false;
  if (const std::string error = GlUpload::TakeError(); !error.empty()) {
    // Storage GL did not take draws nothing; it is tried again when the mesh changes.
    if (!uploadFailureLogged_) {
      Log::Error("Mesh '{}' ({} vertices) is not uploaded: {}; it is not drawn", name_, vertices_.size(), error);
    }
    uploadFailureLogged_ = true;
    uploadFailed_ = true;
    return false;
  }
  uploadFailed_ = false;
  return true;
}

bool Mesh::Bind() {
  if (vertices_.empty() || submeshes_.empty()) return false;
  // Tested before uploadFailed_, so a changed mesh or a new context gets another attempt after a
  // failure. Upload() leaves the vertex array bound, as the path below does.
  if (dirty_ || !vao_ || generation_ != GlState::Generation()) return Upload();
  if (uploadFailed_) return false;
  GlState::BindVertexArray(vao_);
  return true;
}

}  // namespace eng
