// Reads what the cameras drew into the window (the default framebuffer): screenshots and tests.
#pragma once

#include <vector>

#include "engine/core/color.h"

namespace eng {

// RGBA8 pixels of the rectangle, rows from the bottom up, read from the window's back buffer
// whatever target is bound; empty when there is no GL context, the rectangle is empty or the read
// fails (logged).
std::vector<Color32> ReadScreenPixels(int x, int y, int width, int height);

}  // namespace eng
