// TriggerSensor: a cone-shaped detection volume with its apex at the node, opening along the node's
// forward axis: every point within `Length` of the apex and within half the opening `Angle` of the axis
// (a spherical sector; the angle is clamped to 0..180 degrees). The node's scale does not apply.
//
// At the end of every physics step it finds the colliders (solid or trigger) on `DetectionMask` layers
// that reach into the cone. The detected object is the collider's attached body's node, or the
// collider's own node without a body; an object is detected once however many of its colliders are
// inside. The sensor's own node and its ancestors are never detected (a vehicle's sensor does not see
// the vehicle it sits on). OnDetected fires when an object comes into the cone, OnLostDetection when it
// leaves it or its colliders are disabled; an object deleted meanwhile is dropped without an event.
// A disabled sensor forgets what it had detected, without events, and starts afresh when enabled.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/ref.h"
#include "engine/physics/sensor_event.h"

namespace eng {

class Node;

namespace physics_detail {
struct Access;
struct SensorProxy;
}  // namespace physics_detail

class TriggerSensor : public Component {
 public:
  ~TriggerSensor() override;

  float Length() const { return length_; }
  void SetLength(float length);
  float Angle() const { return angle_; }
  void SetAngle(float degrees);
  LayerMask DetectionMask() const { return mask_; }
  void SetDetectionMask(LayerMask mask) { mask_ = mask; }

  SensorEvent& OnDetected() { return onDetected_; }
  SensorEvent& OnLostDetection() { return onLost_; }

  // What is inside the cone as of the last physics step, in the order it was first seen.
  std::vector<Node*> Detected() const;
  bool IsDetected(const Node& node) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct physics_detail::Access;

  struct Detection {
    int id;  // the node's instance id
    Ref<Node> node;
    long order;
  };

  // Takes scratch_ as this pulse's detections (any order), keeps them and fires the events.
  void Refresh();

  float length_ = 5.0f;
  float angle_ = 90.0f;
  LayerMask mask_ = Layers::kEverything;
  SensorEvent onDetected_;
  SensorEvent onLost_;
  std::vector<Detection> detected_;  // sorted by id
  std::vector<Detection> scratch_;
  std::vector<Ref<Node>> lost_;
  std::vector<Ref<Node>> found_;
  long nextOrder_ = 0;
  physics_detail::SensorProxy* proxy_ = nullptr;
};

}  // namespace eng
