// The "-N" a hit pops above a vehicle's stack: it grows and rises a little, then fades. It keeps below
// the HUD's top bar (the node tagged kTopBarTag), so that a vehicle near the top of the view does not
// put its number over the level badge.
#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace eng {
class Camera;
}

namespace fw {
class EntityManager;
}

namespace game {

struct LossText {
  static constexpr std::string_view kPfb = "Effect/LossText";
  static constexpr std::string_view kTopBarTag = "HudTopBar";
  // It starts this far above the top of the stack and rises this far (world units).
  static constexpr float kLift = 0.9f;
  static constexpr float kRise = 1.4f;
  static constexpr float kSeconds = 0.6f;

  // Shows "-lost" above `stackTop`; the entity's id.
  static int Show(fw::EntityManager& entities, const eng::Vec3& stackTop, int lost);
  // `p` moved down the screen at its depth until a text reaching `halfHeight` world units above it
  // stays under the screen fraction `ceiling`; unchanged when it already does or is behind the camera.
  static eng::Vec3 BelowCeiling(const eng::Camera& camera, const eng::Vec3& p, float halfHeight, float ceiling);
};

}  // namespace game
