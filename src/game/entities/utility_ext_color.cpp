/*
 * Computes a colour distance on channels scaled by 255, with red and blue weighted by the mean
 * red.
 */
#include "game/entities/utility_ext_color.h"

#include <cmath>

namespace game::UtilityExt {

float ColorExt::Difference(const eng::Color& c1, const eng::Color& c2) {
  const float r1 = c1.r * 255.0f, g1 = c1.g * 255.0f, b1 = c1.b * 255.0f;
  const float r2 = c2.r * 255.0f, g2 = c2.g * 255.0f, b2 = c2.b * 255.0f;
  const float rMean = (r1 + r2) / 2.0f;
  const float dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
  const float d =
      std::sqrt((2.0f + rMean / 255.0f) * dr * dr + 4.0f * dg * dg + (2.0f + (255.0f - rMean) / 255.0f) * db * db);
  // Black against white: rMean is 127.5, the weights are 2.5, 4 and 2.5, and d is sqrt(9) * 255 =
  // 765.
  return d / 765.0f;
}

}  // namespace game::UtilityExt
