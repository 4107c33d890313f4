// Writing RGBA pixels to a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// `rgba` holds width * height pixels, top row first. False, and logged, when the file can not be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

// GL reads rows bottom-up; images are stored top-down.
void FlipRows(std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace eng
