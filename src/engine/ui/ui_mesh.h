// The triangles one graphic draws, in its own rect space, split into runs that share a texture.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace eng {

class PixelTexture;

struct UiMeshVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

struct UiMeshBatch {
  PixelTexture* texture = nullptr;  // null: plain white
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class UiMesh {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
  }
  bool Empty() const { return indices_.empty(); }

  // Following vertices and triangles use this texture.
  void SetTexture(PixelTexture* texture);
  // Index of the new vertex, for AddTriangle.
  std::uint32_t AddVertex(const Vec2& position, const Vec2& uv, const Color& color);
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // Axis-aligned quad from lo to hi with uvs from uvLo to uvHi.
  void AddQuad(const Vec2& lo, const Vec2& hi, const Vec2& uvLo, const Vec2& uvHi, const Color& color);

  const std::vector<UiMeshVertex>& Vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& Indices() const { return indices_; }
  const std::vector<UiMeshBatch>& Batches() const { return batches_; }

 private:
  std::vector<UiMeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<UiMeshBatch> batches_;
  PixelTexture* texture_ = nullptr;
};

}  // namespace eng
