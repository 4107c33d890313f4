// A sprite for UI images: a rectangle of a texture (in texels, from the lower-left), the border that
// 9-slicing keeps unstretched, and how many texels make one canvas unit.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/pixel_texture.h"
#include "engine/ui/ui_rect.h"

namespace eng {

struct UiBorder {
  float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
  bool IsZero() const { return left == 0.0f && bottom == 0.0f && right == 0.0f && top == 0.0f; }
};

class UiSprite {
 public:
  UiSprite(std::shared_ptr<PixelTexture> texture, const UiRect& texelRect, const UiBorder& border = {},
           float pixelsPerUnit = 1.0f);
  // The whole texture.
  static std::shared_ptr<UiSprite> FromTexture(std::shared_ptr<PixelTexture> texture, const UiBorder& border = {});

  PixelTexture* Texture() const { return texture_.get(); }
  const UiRect& TexelRect() const { return rect_; }
  const UiBorder& Border() const { return border_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in canvas units.
  Vec2 Size() const { return rect_.Size() / pixelsPerUnit_; }
  // Texel position inside the texture to uv.
  Vec2 Uv(const Vec2& texel) const;

 private:
  std::shared_ptr<PixelTexture> texture_;
  UiRect rect_;
  UiBorder border_;
  float pixelsPerUnit_;
};

}  // namespace eng
