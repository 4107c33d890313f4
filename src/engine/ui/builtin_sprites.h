// Sprites the UI makes itself: rounded panels for 9-slicing, discs and rings for round buttons and
// the joystick. Each is white (tint it with the image colour) with anti-aliased edges, made once
// per parameter set and shared.
#pragma once

#include <memory>

#include "engine/ui/ui_sprite.h"

namespace eng {

class BuiltinSprites {
 public:
  // A rounded rectangle whose border is the corner radius: use it as a sliced image of any size.
  static std::shared_ptr<UiSprite> RoundedRect(int radius);
  // A filled disc `diameter` texels across.
  static std::shared_ptr<UiSprite> Circle(int diameter);
  // A circle outline `thickness` texels wide.
  static std::shared_ptr<UiSprite> Ring(int diameter, int thickness);
};

}  // namespace eng
