// Screenshots of what the window shows: the back buffer of the current GL context, read after the
// frame is drawn and before it is swapped.
#pragma once

#include <string>
#include <vector>

#include "engine/core/color.h"

namespace eng {

bool SaveBackBufferPng(const std::string& path, int width, int height);

// Writes `width` x `height` pixels stored rows from the bottom up (as the window is read) as a PNG.
// False, and logged, when they do not make that image or the file can not be written.
bool SavePixelsPng(const std::string& path, int width, int height, const std::vector<Color32>& bottomUp);

}  // namespace eng
