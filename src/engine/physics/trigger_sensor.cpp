/*
 * Compares the nodes found in this pulse with those of the last one and tells listeners which
 * left, then which came. Refresh needs scratch_ filled beforehand and leaves detected_ sorted by
 * id, the list that the queries read between pulses.
 */
#include "engine/physics/trigger_sensor.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/node.h"
#include "engine/physics/physics_world_impl.h"

namespace eng {

TriggerSensor::~TriggerSensor() {
  if (proxy_) proxy_->world->Unregister(*this);
}

void TriggerSensor::SetLength(float length) { length_ = std::fabs(length); }

void TriggerSensor::SetAngle(float degrees) { angle_ = std::clamp(degrees, 0.0f, 180.0f); }

std::vector<Node*> TriggerSensor::Detected() const {
  std::vector<const Detection*> alive;
  for (const auto& d : detected_) {
    // A node deleted since the last pulse is still listed, but its reference is empty.
    if (d.node) alive.push_back(&d);
  }
  std::sort(alive.begin(), alive.end(), [](const Detection* a, const Detection* b) { return a->order < b->order; });
  std::vector<Node*> out;
  out.reserve(alive.size());
  for (const Detection* d : alive) out.push_back(d->node.Get());
  return out;
}

bool TriggerSensor::IsDetected(const Node& node) const {
  const int id = node.InstanceId();
  return std::any_of(detected_.begin(), detected_.end(), [&](const Detection& d) { return d.id == id && d.node; });
}

void TriggerSensor::OnEnable() { PhysicsWorld::Of(GetWorld()).impl_->Register(*this); }

void TriggerSensor::OnDisable() {
  if (proxy_) proxy_->world->Unregister(*this);
}

// Walks two lists sorted by id: with 2 and 5 detected before and 5 and 9 now, 2 is lost, 5 keeps
// its order and 9 gets the next one. An id must occur once in scratch_, or its repeat would count
// as found.
void TriggerSensor::Refresh() {
  std::sort(scratch_.begin(), scratch_.end(), [](const Detection& a, const Detection& b) { return a.id < b.id; });
  lost_.clear();
  found_.clear();
  size_t i = 0;
  for (Detection& d : scratch_) {
    while (i < detected_.size() && detected_[i].id < d.id) lost_.push_back(detected_[i++].node);
    if (i < detected_.size() && detected_[i].id == d.id) {
      d.order = detected_[i++].order;
    } else {
      d.order = nextOrder_++;
      found_.push_back(d.node);
    }
  }
  while (i < detected_.size()) lost_.push_back(detected_[i++].node);
  // Swapped before the events, so a listener calling Detected sees the new state.
  detected_.swap(scratch_);

  // Listeners may disable or delete this sensor; it stops announcing then.
  const std::shared_ptr<detail::Life> life = LifeToken();
  auto announce = [&](std::vector<Ref<Node>>& list, SensorEvent& event) {
    for (size_t k = 0; k < list.size(); ++k) {
      Node* node = list[k].Get();
      if (!node) continue;
      event.Invoke(*node, *this);
      // The life token is tested first, because proxy_ cannot be read once the sensor is deleted.
      if (!life->alive || !proxy_) return false;
    }
    return true;
  };
  if (!announce(lost_, onLost_)) return;
  announce(found_, onDetected_);
}

}  // namespace eng
