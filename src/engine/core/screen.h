// The size of what the game draws into (the window's drawable, in pixels) and its safe area.
#pragma once

#include "engine/core/math.h"

namespace eng {

struct SafeArea {
  float x = 0, y = 0, width = 0, height = 0;  // pixels from the lower-left corner
};

class Screen {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }
  float Aspect() const { return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f; }
  float Dpi() const { return dpi_; }
  // The whole screen unless the platform reports notches or rounded corners.
  SafeArea GetSafeArea() const {
    return hasSafeArea_ ? safeArea_ : SafeArea{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
  }

  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void SetDpi(float dpi) { dpi_ = dpi; }
  void SetSafeArea(const SafeArea& area) {
    safeArea_ = area;
    hasSafeArea_ = true;
  }

 private:
  int width_ = 540;
  int height_ = 960;
  float dpi_ = 160.0f;
  SafeArea safeArea_;
  bool hasSafeArea_ = false;
};

}  // namespace eng
