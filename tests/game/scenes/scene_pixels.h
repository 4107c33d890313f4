// Offscreen frames of the scenes program: one GL context for the whole program (UI GL objects belong
// to the context they were made in), the back buffer read into pixels, and PNGs of what a test saw.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace scenes_test {

constexpr int kShotWidth = 540;
constexpr int kShotHeight = 960;

struct Pixels {
  std::vector<std::uint8_t> rgba;  // rows from the bottom, as GL reads them
  const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * kShotWidth + x) * 4]; }
  // Pixels of the box [x0, x1) x [y0, y1) (from the lower left) whose colour passes `pred`.
  int Count(int x0, int y0, int x1, int y1, const std::function<bool(int, int, int)>& pred) const;
};

// False when no GL context can be made; the test then fails.
bool HaveGl();
Pixels ReadBackBuffer();
void SavePng(const Pixels& p, const std::string& path);

}  // namespace scenes_test
