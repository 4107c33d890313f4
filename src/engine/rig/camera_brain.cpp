/*
 * Follows the rig's live camera, easing from the last shown pose when that camera changes, and
 * adds the shake last. UpdateBrain relies on the virtual cameras having moved already.
 */
#include "engine/rig/camera_brain.h"

#include "engine/core/world.h"
#include "engine/rig/rig_system.h"
#include "engine/rig/virtual_camera.h"

namespace eng {

void CameraBrain::OnEnable() { RigSystem::Of(GetWorld()).Add(*this); }

void CameraBrain::OnDisable() {
  RigSystem::Of(GetWorld()).Remove(*this);
  live_.Reset();
  // Without a remembered pose, the next live camera is cut to.
  hasPose_ = false;
  blending_ = false;
}

void CameraBrain::UpdateBrain(float dt, float gameTime) {
  RigSystem& rig = RigSystem::Of(GetWorld());
  VirtualCamera* live = rig.LiveCamera();
  if (!live) {
    live_.Reset();
    hasPose_ = false;
    blending_ = false;
    shake_ = Vec3(0.0f);
    return;
  }
  const Node& camNode = live->GetNode();
  const Vec3 goalPosition = camNode.Position();
  const Quat goalRotation = camNode.Rotation();

  if (live != live_.Get()) {
    blending_ = hasPose_ && blendTime_ > 0.0f;
    blendElapsed_ = 0.0f;
    // The last shown pose may itself be mid-blend, so an interrupted blend continues without a
    // jump.
    fromPosition_ = lastPosition_;
    fromRotation_ = lastRotation_;
    live_.Reset(live);
  }

  Vec3 position = goalPosition;
  Quat rotation = goalRotation;
  if (blending_) {
    blendElapsed_ += dt;
    const float u = blendElapsed_ / blendTime_;
    if (u >= 1.0f) {
      blending_ = false;
    } else {
      // After 0.125 s of a 0.5 s blend, u is 0.25 and s about 0.16.
      const float s = u * u * (3.0f - 2.0f * u);
      position = fromPosition_ + (goalPosition - fromPosition_) * s;
      rotation = glm::normalize(glm::slerp(fromRotation_, goalRotation, s));
    }
  }
  hasPose_ = true;
  // Stored without the shake, so a later blend does not start from a shaken position.
  lastPosition_ = position;
  lastRotation_ = rotation;
  shake_ = rig.ImpulseOffset(gameTime);
  GetNode().SetPositionAndRotation(position + shake_, rotation);
}

}  // namespace eng
