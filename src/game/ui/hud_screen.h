// Where things of the level are on the screen, for the HUD's hints and edge arrows: points of the main
// camera's view as fractions of the screen (0..1 from the lower left), which are also the anchors that
// put a node of a full-screen form over them.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace eng {
class RectTransform;
class World;
}  // namespace eng

namespace game {

class PlayerEntity;

// False without a main camera. `behind` is set for a point behind the camera, whose fractions are
// mirrored so that they still point the way to turn.
bool ViewportPointOf(const eng::World& world, const eng::Vec3& position, eng::Vec2& out, bool& behind);
inline bool InView(const eng::Vec2& viewport, bool behind) {
  return !behind && viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f;
}
// Puts the rect's pivot at the screen fraction: anchors there, no offset.
void PlaceAtViewport(eng::RectTransform& rect, const eng::Vec2& viewport);

// The level's rivals still in play (not destroyed, shown).
std::vector<PlayerEntity*> RivalsInPlay();

}  // namespace game
