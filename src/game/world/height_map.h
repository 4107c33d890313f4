// HeightMap: the picture of the ground that a level's height-map camera (at or below the level's "Map"
// child) accumulates: what the camera draws on the "Brush" layer (vehicle brushes, hole brushes) stays
// drawn. Clear() makes it black for the frame it runs in and from then on lets the drawing accumulate.
#pragma once

#include "engine/core/routine.h"

namespace eng {
class Camera;
class Node;
}  // namespace eng

namespace game {

struct HeightMap {
  // The first active camera at or below the child "Map" of `levelRoot`; null when there is none.
  static eng::Camera* FindCamera(const eng::Node& levelRoot);
  // Clears to black for this frame, then (after the frame is drawn) clears nothing from then on.
  static eng::Routine Clear(eng::Camera& camera);
};

}  // namespace game
