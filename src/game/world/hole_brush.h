// HoleBrush: a brush placed in a level asset. It sits on the "Brush" layer, so the height-map camera
// draws it into the height map, and at the end of the frame it is enabled in it takes every stone within
// half its local x scale out of play (their Spawned flag set, collider off).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace eng {
class Collider;
}

namespace game {

class HoleBrush : public eng::Component {
 public:
  // Waits for the end of the frame, after the stones enabled in it have made themselves whole.
  eng::Routine ClearStones();

  void OnEnable() override;

 private:
  std::vector<eng::Collider*> overlap_;
};

}  // namespace game
