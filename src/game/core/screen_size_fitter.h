// Sits on the UI camera and sets its orthographic size so the design area fits the screen.
#pragma once

#include "engine/core/component.h"

namespace game {

enum class ScreenFitMode { Width = 0, Height = 1 };

class ScreenSizeFitter : public eng::Component {
 public:
  ScreenFitMode fit_mode = ScreenFitMode::Width;
  float designWidth = 7.5f;
  float designHeight = 13.34f;

  float Ratio() const { return designWidth / designHeight; }
  // Height: half the design height; Width: what keeps the design width across the screen.
  void SetFilterMode(ScreenFitMode fitNode);
};

}  // namespace game
