// ShadowCameraFollower: keeps the shadow camera's node over the followed vehicle (world x and z; its
// height stays), after everything else of the frame has moved.
#pragma once

#include "engine/core/component.h"

namespace game {

class ShadowCameraFollower : public eng::Component {
 public:
  void LateUpdate() override;
};

}  // namespace game
