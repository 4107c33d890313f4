// A virtual camera: a pose that a brain on the real camera copies while this one is live.
//
// Body: with a follow target, the node keeps FollowOffset from the target in world axes (not turned
// with the target), each axis approaching its goal with its own damping in seconds (0 = rigid). The
// first frame after the camera is enabled or gets a new follow target it jumps to the goal, so a new
// level does not sweep the camera across the map. Without a follow target the node stays where it is.
// Aim: with a look-at target the node looks at it (world up); without one it keeps its rotation.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class VirtualCamera : public Component {
 public:
  Node* Follow() const { return follow_.Get(); }
  void SetFollow(Node* target);
  Node* LookAt() const { return lookAt_.Get(); }
  void SetLookAt(Node* target) { lookAt_.Reset(target); }

  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }

  const Vec3& FollowOffset() const { return followOffset_; }
  void SetFollowOffset(const Vec3& offset) { followOffset_ = offset; }
  // Seconds for each world axis to settle (99 %) after the goal jumps.
  const Vec3& Damping() const { return damping_; }
  void SetDamping(const Vec3& seconds) { damping_ = seconds; }

  // The camera a brain shows now.
  bool IsLive() const;
  // Grows each time a camera is enabled; the later one wins a tie of priority.
  long ActivationStamp() const { return stamp_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RigSystem;
  // Body then aim for this frame.
  void UpdatePose(float dt);

  Ref<Node> follow_;
  Ref<Node> lookAt_;
  int priority_ = 10;
  Vec3 followOffset_{0.0f};
  Vec3 damping_{1.0f, 1.0f, 1.0f};
  long stamp_ = 0;
  bool snap_ = true;
};

}  // namespace eng
