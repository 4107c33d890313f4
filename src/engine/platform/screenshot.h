// Screenshots of what the window shows: the back buffer of the current GL context, read after the
// frame is drawn and before it is swapped.
#pragma once

#include <string>

namespace eng {

bool SaveBackBufferPng(const std::string& path, int width, int height);

}  // namespace eng
