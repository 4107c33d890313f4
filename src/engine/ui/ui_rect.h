// An axis-aligned rectangle in a UI node's own space (x right, y up).
#pragma once

#include "engine/core/math.h"

namespace eng {

struct UiRect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace eng
