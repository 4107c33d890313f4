// Turns its node's forward (+Z) towards a target node, smoothly: yaw about world up and, when enabled,
// pitch within limits. Weight blends between the node's rest pose (its parent's rotation) and the
// full aim. Runs in LateUpdate, after the target has moved. Without a target it leaves the node
// alone, so whatever returns the node to rest (the weapon itself) is free to do so.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {

class AimSolver : public Component {
 public:
  Node* Target() const { return target_.Get(); }
  void SetTarget(Node* target) { target_.Reset(target); }
  void ClearTarget() { target_.Reset(); }

  // 0 (rest) to 1 (full aim).
  float Weight() const { return weight_; }
  void SetWeight(float weight);
  // Seconds to settle (99 %) on a still target; 0 turns at once.
  float Smoothing() const { return smoothing_; }
  void SetSmoothing(float seconds) { smoothing_ = seconds; }

  bool PitchEnabled() const { return pitchEnabled_; }
  void SetPitchEnabled(bool enabled) { pitchEnabled_ = enabled; }
  // Degrees above (positive) or below (negative) the horizon.
  float MinPitch() const { return minPitch_; }
  float MaxPitch() const { return maxPitch_; }
  void SetPitchLimits(float minDegrees, float maxDegrees);

  void LateUpdate() override;

 private:
  Ref<Node> target_;
  float weight_ = 1.0f;
  float smoothing_ = 0.2f;
  bool pitchEnabled_ = true;
  float minPitch_ = -30.0f;
  float maxPitch_ = 30.0f;
};

}  // namespace eng
