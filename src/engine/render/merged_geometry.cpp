/*
 * Copies mesh instances into one world-space vertex and index list on the CPU, then hands both
 * lists to GL as one pair of buffers. Append() fills the lists and marks them stale, Bind()
 * uploads stale lists through Upload() or just binds the vertex array, and Clear() empties them
 * for the next batch. The GL names are valid only while the recorded generation matches
 * GlState::Generation().
 */
#include "engine/render/merged_geometry.h"

#include <GLES3/gl3.h>

#include <string>

#include "engine/core/log.h"
#include "engine/render/gl_state.h"
#include "engine/render/gl_upload.h"
#include "engine/render/shader.h"

namespace eng {

namespace {

// A fresh store each pass: the driver need not wait for the draws still reading the last one.
void Fill(GLenum target, std::size_t bytes, const void* data) {
  glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

}  // namespace

MergedGeometry::~MergedGeometry() { Release(); }

void MergedGeometry::Release() {
  // Names from an older generation are only zeroed: in the current context the same numbers could
  // belong to other objects.
  if (vao_ != 0 && generation_ == GlState::Generation()) {
    GlState::ForgetVertexArray(vao_);
    GlState::ForgetBuffer(vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
  }
  vao_ = vbo_ = ibo_ = 0;
}

void MergedGeometry::Clear() {
  vertices_.clear();
  indices_.clear();
  uploaded_ = false;
}

void MergedGeometry::Append(const Mesh& mesh, int submesh, std::span<const InstanceData> instances) {
  const std::vector<Vertex>& source = mesh.Vertices();
  const std::vector<std::uint32_t>& triangles = mesh.Triangles(submesh);
  for (const InstanceData& instance : instances) {
    const Mat4& model = instance.model;
    const glm::mat3 m(model);
    // The surface shader's normal: M * S^-2, S the scale along each column.
    const Vec3 s2 = glm::max(Vec3(glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2])), Vec3(1e-12f));
    const bool mirrored = glm::determinant(m) < 0.0f;
    // Each instance's indices are shifted past the vertices already stored: with a 4-vertex mesh
    // and an empty list, index 1 of the second instance becomes 5.
    const std::uint32_t base = static_cast<std::uint32_t>(vertices_.size());
    for (const Vertex& v : source) {
      Vertex out;
      out.position = Vec3(model * Vec4(v.position, 1.0f));
      // With a column scaled by 2, s2 is 4, so a normal of 1 along it becomes 2 * 1 / 4 = 0.5: the
      // direction is right, the length is not 1.
      out.normal = m * (v.normal / s2);
      out.uv = v.uv;
      out.color = v.color * instance.color;
      vertices_.push_back(out);
    }
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
      indices_.push_back(base + triangles[i]);
      // A mirrored instance stores triangle 0, 1, 2 as 0, 2, 1, so its front stays in front.
      indices_.push_back(base + triangles[mirrored ? i + 2 : i + 1]);
      indices_.push_back(base + triangles[mirrored ? i + 1 : i + 2]);
    }
  }
  uploaded_ = false;
}

bool MergedGeometry::Upload() {
  if (generation_ != GlState::Generation()) {
    // Names of a dead context: nothing to delete.
    vao_ = vbo_ = ibo_ = 0;
    generation_ = GlState::Generation();
  }
  GlUpload::ClearErrors();
  if (!vao_) {
    CreateVertexArray(vao_, vbo_, ibo_);
  } else {
    GlState::BindVertexArray(vao_);
    GlState::BindArrayBuffer(vbo_);
  }
  Fill(GL_ARRAY_BUFFER, vertices_.size() * sizeof(Vertex), vertices_.data());
  // The element buffer belongs to the vertex array bound above.
  Fill(GL_ELEMENT_ARRAY_BUFFER, indices_.size() * sizeof(std::uint32_t), indices_.data());
  // Set even if GL reports an error, so Bind() does not retry the same data on every call;
  // Append(), Clear() or a new context brings the next attempt.
  uploaded_ = true;
  if (const std::string error = GlUpload::TakeError(); !error.empty()) {
    if (!uploadFailureLogged_) {
      Log::Error("{} merged vertices are not drawn: their upload failed with {}", vertices_.size(), error);
    }
    uploadFailureLogged_ = true;
    uploadFailed_ = true;
    return false;
  }
  uploadFailed_ = false;
  return true;
}

bool MergedGeometry::Bind() {
  if (indices_.empty()) return false;
  if (!uploaded_ || !vao_ || generation_ != GlState::Generation()) return Upload();
  if (uploadFailed_) return false;
  GlState::BindVertexArray(vao_);
  return true;
}

}  // namespace eng
