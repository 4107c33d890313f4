// CanvasScaler: how many screen pixels one unit of a screen-space canvas covers. With
// ScaleWithScreenSize the canvas keeps the reference resolution's layout on any screen, matching
// the screen's width (0), its height (1) or a blend of both in logarithmic space.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

enum class UiScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
 public:
  UiScaleMode ScaleMode() const { return mode_; }
  void SetScaleMode(UiScaleMode m) { mode_ = m; }
  const Vec2& ReferenceResolution() const { return reference_; }
  void SetReferenceResolution(const Vec2& r) { reference_ = r; }
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m) { match_ = m < 0.0f ? 0.0f : (m > 1.0f ? 1.0f : m); }
  // The factor of ConstantPixelSize.
  float ScaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float f) { scaleFactor_ = f > 0.0f ? f : 1.0f; }
  // Texels per unit for texts on world-space canvases.
  float DynamicPixelsPerUnit() const { return dynamicPixelsPerUnit_; }
  void SetDynamicPixelsPerUnit(float v) { dynamicPixelsPerUnit_ = v > 0.0f ? v : 1.0f; }

  float ComputeScaleFactor(const Vec2& screenSize) const;

 private:
  UiScaleMode mode_ = UiScaleMode::ScaleWithScreenSize;
  Vec2 reference_{1080.0f, 1920.0f};
  float match_ = 0.0f;
  float scaleFactor_ = 1.0f;
  float dynamicPixelsPerUnit_ = 1.0f;
};

}  // namespace eng
