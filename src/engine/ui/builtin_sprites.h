// Sprites the UI makes itself: rounded panels for 9-slicing, discs and rings for round buttons and
// the joystick. Each is white (tint it with the image colour) with anti-aliased edges, made once
// per parameter set and shared within one world (UiRenderer::Of(world).Sprites()).
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "engine/ui/ui_sprite.h"

namespace eng {

class BuiltinSprites {
 public:
  BuiltinSprites() = default;
  BuiltinSprites(const BuiltinSprites&) = delete;
  BuiltinSprites& operator=(const BuiltinSprites&) = delete;

  // A rounded rectangle whose border is the corner radius: use it as a sliced image of any size.
  std::shared_ptr<UiSprite> RoundedRect(int radius);
  // A filled disc `diameter` texels across.
  std::shared_ptr<UiSprite> Circle(int diameter);
  // A circle outline `thickness` texels wide.
  std::shared_ptr<UiSprite> Ring(int diameter, int thickness);

 private:
  std::map<int, std::shared_ptr<UiSprite>> roundedRects_;
  std::map<int, std::shared_ptr<UiSprite>> circles_;
  std::map<std::pair<int, int>, std::shared_ptr<UiSprite>> rings_;
};

}  // namespace eng
