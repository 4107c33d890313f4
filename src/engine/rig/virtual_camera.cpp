/*
 * Moves a camera node towards its follow target, then turns it to its look-at target. OnEnable
 * registers with the RigSystem, whose frame update calls UpdatePose, and snap_ carries a pending
 * jump from OnEnable or SetFollow to that call.
 */
#include "engine/rig/virtual_camera.h"

#include "engine/core/world.h"
#include "engine/rig/damping.h"
#include "engine/rig/rig_system.h"

namespace eng {

void VirtualCamera::SetFollow(Node* target) {
  // Setting the same target again leaves the damped motion undisturbed.
  if (follow_.Get() != target) snap_ = true;
  follow_.Reset(target);
}

bool VirtualCamera::IsLive() const { return IsActiveAndEnabled() && RigSystem::Of(GetWorld()).LiveCamera() == this; }

void VirtualCamera::OnEnable() {
  stamp_ = RigSystem::Of(GetWorld()).Add(*this);
  snap_ = true;
}

void VirtualCamera::OnDisable() { RigSystem::Of(GetWorld()).Remove(*this); }

void VirtualCamera::UpdatePose(float dt) {
  Node& node = GetNode();
  Vec3 position = node.Position();
  if (Node* follow = follow_.Get()) {
    const Vec3 goal = follow->Position() + followOffset_;
    if (snap_) {
      position = goal;
    } else {
      for (int axis = 0; axis < 3; ++axis) {
        position[axis] += (goal[axis] - position[axis]) * DampFactor(dt, damping_[axis]);
      }
    }
    snap_ = false;
  }
  Quat rotation = node.Rotation();
  if (Node* target = lookAt_.Get()) {
    // Aims from the new position; the old one would lag the move by a frame.
    const Vec3 toTarget = target->Position() - position;
    // A direction this short gives no usable heading, so the rotation stays.
    if (glm::length(toTarget) > 1e-5f) rotation = LookRotation(toTarget, kUp);
  }
  node.SetPositionAndRotation(position, rotation);
}

}  // namespace eng
