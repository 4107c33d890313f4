/*
 * Collects indexed triangles, with the texture set last deciding which batch the next triangle
 * joins.
 */
#include "engine/ui/ui_mesh.h"

namespace eng {

void UiMesh::SetTexture(PixelTexture* texture) { texture_ = texture; }

std::uint32_t UiMesh::AddVertex(const Vec2& position, const Vec2& uv, const Color& color) {
  vertices_.push_back({position, uv, color});
  return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void UiMesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // Only the last batch is compared, which preserves drawing order: triangles with textures A, B,
  // A make three batches.
  if (batches_.empty() || batches_.back().texture != texture_) {
    batches_.push_back({texture_, static_cast<std::uint32_t>(indices_.size()), 0});
  }
  indices_.insert(indices_.end(), {a, b, c});
  batches_.back().indexCount += 3;
}

void UiMesh::AddQuad(const Vec2& lo, const Vec2& hi, const Vec2& uvLo, const Vec2& uvHi, const Color& color) {
  // Corners run lower-left, upper-left, upper-right, lower-right, and the two triangles share the
  // diagonal from a to c.
  const std::uint32_t a = AddVertex(lo, uvLo, color);
  const std::uint32_t b = AddVertex({lo.x, hi.y}, {uvLo.x, uvHi.y}, color);
  const std::uint32_t c = AddVertex(hi, uvHi, color);
  const std::uint32_t d = AddVertex({hi.x, lo.y}, {uvHi.x, uvLo.y}, color);
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

}  // namespace eng
