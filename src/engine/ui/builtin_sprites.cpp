#include "engine/ui/builtin_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace eng {
namespace {

// Coverage of a texel centre at signed distance d from an edge (negative inside): one texel of ramp.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// White texels whose alpha is the coverage of each texel centre at the signed distance `distance` gives.
template <typename F>
std::shared_ptr<PixelTexture> Paint(int w, int h, F distance) {
  std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float a = Coverage(distance(x + 0.5f, y + 0.5f));
      std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // Adding 0.5 rounds to the nearest: a coverage of 0.5 becomes 128.
      p[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
    }
  }
  return PixelTexture::FromPixels(w, h, std::move(px));
}

}  // namespace

std::shared_ptr<UiSprite> BuiltinSprites::RoundedRect(int radius) {
  radius = std::clamp(radius, 1, 256);
  auto& s = roundedRects_[radius];
  if (s) return s;
  // Two corners and a 2-texel middle that stretches.
  const int size = radius * 2 + 2;
  const float r = static_cast<float>(radius);
  const float lo = r, hi = static_cast<float>(size) - r;
  auto texture = Paint(size, size, [=](float x, float y) {
    const float cx = std::clamp(x, lo, hi);
    const float cy = std::clamp(y, lo, hi);
    return std::hypot(x - cx, y - cy) - r;
  });
  const UiBorder border{r, r, r, r};
  s = std::make_shared<UiSprite>(texture, UiRect{0, 0, static_cast<float>(size), static_cast<float>(size)}, border);
  return s;
}

std::shared_ptr<UiSprite> BuiltinSprites::Circle(int diameter) {
  diameter = std::clamp(diameter, 2, 1024);
  auto& s = circles_[diameter];
  if (s) return s;
  const float c = diameter * 0.5f;
  s = UiSprite::FromTexture(Paint(diameter, diameter, [=](float x, float y) { return std::hypot(x - c, y - c) - c; }));
  return s;
}

std::shared_ptr<UiSprite> BuiltinSprites::Ring(int diameter, int thickness) {
  diameter = std::clamp(diameter, 2, 1024);
  thickness = std::clamp(thickness, 1, diameter / 2);
  auto& s = rings_[{diameter, thickness}];
  if (s) return s;
  const float c = diameter * 0.5f;
  const float mid = c - thickness * 0.5f;
  const float half = thickness * 0.5f;
  s = UiSprite::FromTexture(
      Paint(diameter, diameter, [=](float x, float y) { return std::fabs(std::hypot(x - c, y - c) - mid) - half; }));
  return s;
}

}  // namespace eng
