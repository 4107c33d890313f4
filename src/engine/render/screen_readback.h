// Reads what the cameras drew into the window (the default framebuffer): screenshots and tests.
#pragma once

#include <vector>

#include "engine/core/color.h"

namespace eng {

// RGBA8 pixels of the rectangle, rows from the bottom up; empty when there is no GL context or
// the rectangle is empty.
std::vector<Color32> ReadScreenPixels(int x, int y, int width, int height);

}  // namespace eng
