#include "engine/ui/canvas_scaler.h"

#include <cmath>

namespace eng {

float CanvasScaler::ComputeScaleFactor(const Vec2& screenSize) const {
  if (mode_ == UiScaleMode::ConstantPixelSize) return scaleFactor_;
  if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || reference_.x <= 0.0f || reference_.y <= 0.0f) return 1.0f;
  // Blending the logarithms keeps a 0.5 match neutral: a screen twice as wide and half as tall scales by 1.
  const float logWidth = std::log2(screenSize.x / reference_.x);
  const float logHeight = std::log2(screenSize.y / reference_.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

}  // namespace eng
