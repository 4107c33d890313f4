/*
 * Moves its node to the followed target's x and z, or to 0 and 0 when there is no follower or
 * target.
 */
#include "game/world/shadow_camera_follower.h"

#include "game/world/camera_follower.h"

namespace game {

void ShadowCameraFollower::LateUpdate() {
  const CameraFollower* follower = CameraFollower::Instance();
  const eng::Vec3 target = follower ? follower->GetTargetPosition() : eng::Vec3(0.0f);
  eng::Node& node = GetNode();
  const eng::Vec3 p = node.Position();
  node.SetPosition(eng::Vec3(target.x, p.y, target.z));
}

}  // namespace game
