// Where a UI rect sits on the screen: its corners as fractions of its root canvas (0..1 from the
// lower left), the same fractions as the main camera's viewport points. The HUD's edge arrows keep off
// such boxes, and the world's loss texts keep below the top bar's.
#pragma once

#include "engine/core/math.h"

namespace eng {
class RectTransform;
}

namespace game {

struct ScreenBox {
  eng::Vec2 min{0.0f};
  eng::Vec2 max{0.0f};

  bool Overlaps(const ScreenBox& other) const {
    return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
  }
  // A box of this half size (fractions) centred at `centre`.
  static ScreenBox Around(const eng::Vec2& centre, const eng::Vec2& half) { return {centre - half, centre + half}; }
};

// False when the rect is under no canvas, or its canvas has no size yet.
bool ScreenBoxOf(const eng::RectTransform& rect, ScreenBox& out);

}  // namespace game
