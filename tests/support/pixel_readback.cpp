/*
 * Copies a rectangle of the screen into Pixels, counts the pixels that satisfy a predicate and,
 * when the environment asks for it, saves the picture as a PNG.
 */
#include "support/pixel_readback.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/screenshot.h"
#include "engine/render/screen_readback.h"

namespace testing_support {

int Pixels::Count(int x0, int y0, int x1, int y1, const std::function<bool(int, int, int)>& pred) const {
  int n = 0;
  // The box is clipped to the image, so bounds may stick out, and an empty image gives 0.
  for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
      const std::uint8_t* p = At(x, y);
      if (pred(p[0], p[1], p[2])) ++n;
    }
  }
  return n;
}

Pixels ReadWindow(int width, int height) {
  Pixels p;
  p.rgba = eng::ReadScreenPixels(0, 0, width, height);
  // After a failed read both sizes stay 0, which keeps Count from indexing the empty vector.
  if (!p.rgba.empty()) {
    p.width = width;
    p.height = height;
  }
  return p;
}

std::string SaveShot(const Pixels& pixels, const std::string& name) {
  const char* folder = std::getenv("ORE_TEST_SHOTS");
  if (!folder || pixels.rgba.empty()) return {};
  std::filesystem::create_directories(folder);
  const std::string path = std::string(folder) + "/" + name + ".png";
  return eng::SavePixelsPng(path, pixels.width, pixels.height, pixels.rgba) ? path : std::string();
}

}  // namespace testing_support
