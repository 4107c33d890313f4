// StonesCreator: a node grouping stones in a level asset. At run time it only puts its subtree on the
// "Stone" layer; the other fields are the level editor's authoring settings.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class StonesCreator : public eng::Component {
 public:
  eng::Vec2i size{1, 1};
  eng::Vec2 scaleYRange{1.0f, 1.0f};
  float emptyStoneRatio = 0.0f;
  float offsetInterval = 0.1f;
  int stoneId = 1;
  // The editor's outline: (size.x, 1, size.y).
  eng::Vec3 drawCubeSize{0.0f};

  void OnEnable() override;
};

}  // namespace game
