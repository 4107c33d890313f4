// GroundTillingUpdater: on a ground piece. Puts the piece on the "Ground" layer (and its "ShadowTexBG"
// child on that layer), and tiles the piece's texture in proportion to its size: material 1's "_MainTex"
// repeats (scale.x, scale.z) × scale times; materials 0 and 1 take mixColor. A renderer with fewer than
// two materials is left alone.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"

namespace game {

class GroundTillingUpdater : public eng::Component {
 public:
  float scale = 0.4f;  // texture repeats per unit of the piece's scale
  eng::Color mixColor = eng::Color::White();

  void OnEnable() override;
  void Start() override;
};

}  // namespace game
