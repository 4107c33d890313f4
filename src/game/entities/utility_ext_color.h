// Colour distance.
#pragma once

#include "engine/core/color.h"

namespace game::UtilityExt {

struct ColorExt {
  // The red-mean weighted distance of the r, g, b channels (alpha ignored), scaled so that black
  // and white are 1 apart.
  static float Difference(const eng::Color& c1, const eng::Color& c2);
};

}  // namespace game::UtilityExt
