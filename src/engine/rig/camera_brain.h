// The brain on the real camera's node: after every update of the frame it puts its node at the pose
// of the live virtual camera, plus the shake of the world's impulses. Without a live camera it leaves
// the node alone.
//
// When the live camera changes, the brain blends from the pose it showed last to the new camera over
// BlendTime seconds of game time (smoothstep; the new camera keeps moving meanwhile); a BlendTime of 0
// cuts. The first camera after none is cut to.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class VirtualCamera;

class CameraBrain : public Component {
 public:
  float BlendTime() const { return blendTime_; }
  void SetBlendTime(float seconds) { blendTime_ = seconds < 0.0f ? 0.0f : seconds; }

  // The camera shown in the last frame, or null.
  VirtualCamera* LiveCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  // The shake added to the node's position in the last frame.
  const Vec3& ShakeOffset() const { return shake_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RigSystem;
  // After the virtual cameras have moved.
  void UpdateBrain(float dt, float gameTime);

  float blendTime_ = 0.5f;
  Ref<VirtualCamera> live_;
  bool hasPose_ = false;
  Vec3 lastPosition_{0.0f};
  Quat lastRotation_ = IdentityQuat();
  bool blending_ = false;
  float blendElapsed_ = 0.0f;
  Vec3 fromPosition_{0.0f};
  Quat fromRotation_ = IdentityQuat();
  Vec3 shake_{0.0f};
};

}  // namespace eng
