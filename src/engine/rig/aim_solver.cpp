/*
 * Each frame builds a yaw and pitch towards the target, blends it with the parent's rotation by
 * weight, then moves the node part of the way there from its current rotation.
 */
#include "engine/rig/aim_solver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/rig/damping.h"

namespace eng {

void AimSolver::SetWeight(float weight) { weight_ = std::clamp(weight, 0.0f, 1.0f); }

void AimSolver::SetPitchLimits(float minDegrees, float maxDegrees) {
  if (minDegrees > maxDegrees) {
    Log::Warning("AimSolver '{}': pitch limits {} > {} swapped", GetNode().Name(), minDegrees, maxDegrees);
    std::swap(minDegrees, maxDegrees);
  }
  minPitch_ = minDegrees;
  maxPitch_ = maxDegrees;
}

void AimSolver::LateUpdate() {
  Node* target = target_.Get();
  if (!target) return;
  Node& node = GetNode();
  const Quat current = node.Rotation();
  const Vec3 toTarget = target->Position() - node.Position();
  const float horizontal = std::sqrt(toTarget.x * toTarget.x + toTarget.z * toTarget.z);

  float yaw;
  if (horizontal > 1e-5f) {
    // Yaw is measured from +Z towards +X, so a target straight along +X gives 90 degrees.
    yaw = glm::degrees(std::atan2(toTarget.x, toTarget.z));
  } else {
    // Straight above or below: keep facing the way the node faces.
    const Vec3 f = node.Forward();
    yaw = glm::degrees(std::atan2(f.x, f.z));
  }
  float pitch = 0.0f;
  if (pitchEnabled_ && glm::length(toTarget) > 1e-5f) {
    // A target 1 up and 1 away asks for 45 degrees, which the default limits cut to 30.
    pitch = std::clamp(glm::degrees(std::atan2(toTarget.y, horizontal)), minPitch_, maxPitch_);
  }
  // Positive Euler x turns +Z downwards.
  const Quat aim = Euler(-pitch, yaw, 0.0f);
  const Quat rest = node.Parent() ? node.Parent()->Rotation() : IdentityQuat();
  const Quat goal = glm::slerp(rest, aim, weight_);
  // Damping starts from the current rotation, so anything else that turns the node shifts the
  // result.
  node.SetRotation(glm::normalize(glm::slerp(current, goal, DampFactor(GetTime().DeltaTime(), smoothing_))));
}

}  // namespace eng
