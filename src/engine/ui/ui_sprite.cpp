/*
 * Builds sprites over a shared texture and turns texel positions into uvs. A pixelsPerUnit of zero
 * or less becomes 1, because Size divides by it.
 */
#include "engine/ui/ui_sprite.h"

#include <utility>

namespace eng {

UiSprite::UiSprite(std::shared_ptr<PixelTexture> texture, const UiRect& texelRect, const UiBorder& border,
                   float pixelsPerUnit)
    : texture_(std::move(texture)),
      rect_(texelRect),
      border_(border),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f) {}

std::shared_ptr<UiSprite> UiSprite::FromTexture(std::shared_ptr<PixelTexture> texture, const UiBorder& border) {
  if (!texture) return nullptr;
  // The size is read before the texture pointer is moved away.
  const UiRect r{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  return std::make_shared<UiSprite>(std::move(texture), r, border);
}

Vec2 UiSprite::Uv(const Vec2& texel) const {
  if (!texture_) return {0.0f, 0.0f};
  // Texel x = 16 in a texture 64 wide gives u = 0.25.
  return {texel.x / static_cast<float>(texture_->Width()), texel.y / static_cast<float>(texture_->Height())};
}

}  // namespace eng
