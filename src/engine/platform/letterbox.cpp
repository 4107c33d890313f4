/*
 * Fits the game's shape into a drawable with integer arithmetic, and tells whether the result
 * leaves room for bars.
 */
#include "engine/platform/letterbox.h"

namespace eng {

PixelRect FitAspect(const Vec2i& drawable, const Vec2i& shape) {
  if (drawable.x <= 0 || drawable.y <= 0 || shape.x <= 0 || shape.y <= 0) return {0, 0, drawable.x, drawable.y};
  // In integers: a window a pixel off the shape is not worth bars, and rounding never overflows it.
  const long long wide = static_cast<long long>(drawable.x) * shape.y;
  // Comparing the cross products compares the aspects without division. A 540x960 shape in
  // 1920x1080 gives 1843200 against 583200: too wide, so the width becomes 583200 / 960 = 607 and
  // x is 656.
  const long long tall = static_cast<long long>(drawable.y) * shape.x;
  PixelRect r{0, 0, drawable.x, drawable.y};
  if (wide > tall) {
    r.width = static_cast<int>(tall / shape.y);
    if (drawable.x - r.width <= 1) return {0, 0, drawable.x, drawable.y};
  } else if (tall > wide) {
    r.height = static_cast<int>(wide / shape.x);
    if (drawable.y - r.height <= 1) return {0, 0, drawable.x, drawable.y};
  }
  // In a very thin drawable the division can give 0; one pixel is kept.
  r.width = r.width > 0 ? r.width : 1;
  r.height = r.height > 0 ? r.height : 1;
  r.x = (drawable.x - r.width) / 2;
  r.y = (drawable.y - r.height) / 2;
  return r;
}

bool FillsDrawable(const PixelRect& rect, const Vec2i& drawable) {
  return rect.x == 0 && rect.y == 0 && rect.width == drawable.x && rect.height == drawable.y;
}

}  // namespace eng
