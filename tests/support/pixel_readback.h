// Reading what a test drew into the window and saving it as PNG for a look, on the engine's own
// readback and PNG writer. Set ORE_TEST_SHOTS to a folder to get the frames that tests save there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/color.h"

namespace testing_support {

struct Pixels {
  int width = 0, height = 0;
  std::vector<eng::Color32> rgba;  // rows from the bottom, as GL reads them
  // The pixel's r, g, b, a bytes.
  const std::uint8_t* At(int x, int y) const {
    return reinterpret_cast<const std::uint8_t*>(&rgba[static_cast<size_t>(y) * width + x]);
  }
  // Pixels in [x0, x1) x [y0, y1) for which `pred(r, g, b)` holds.
  int Count(int x0, int y0, int x1, int y1, const std::function<bool(int, int, int)>& pred) const;
};

// The window's pixels; empty (and the test fails at its first look) without a GL context.
Pixels ReadWindow(int width, int height);

// Saves as <ORE_TEST_SHOTS>/<name>.png when ORE_TEST_SHOTS is set; answers the path, empty when not saved.
std::string SaveShot(const Pixels& pixels, const std::string& name);

}  // namespace testing_support
