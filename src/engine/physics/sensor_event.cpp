#include "engine/physics/sensor_event.h"

#include <algorithm>
#include <memory>

#include "engine/core/node.h"
#include "engine/physics/trigger_sensor.h"

namespace eng {

int SensorEvent::AddListener(Listener listener) {
  const int token = nextToken_++;
  listeners_.emplace_back(token, std::move(listener));
  return token;
}

void SensorEvent::RemoveListener(int token) {
  for (auto& [t, fn] : listeners_) {
    if (t != token) continue;
    // While the event runs the entry stays as a hole, so the running loop's indices hold.
    t = 0;
    fn = nullptr;
    holes_ = true;
  }
  if (invoking_ == 0 && holes_) {
    std::erase_if(listeners_, [](const auto& l) { return l.first == 0; });
    holes_ = false;
  }
}

void SensorEvent::RemoveAllListeners() {
  if (invoking_ == 0) {
    listeners_.clear();
    return;
  }
  for (auto& [t, fn] : listeners_) {
    t = 0;
    fn = nullptr;
  }
  holes_ = true;
}

size_t SensorEvent::ListenerCount() const {
  return static_cast<size_t>(
      std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return l.first != 0; }));
}

void SensorEvent::Invoke(Node& detected, TriggerSensor& sensor) {
  // A listener may destroy the sensor (and this event with it) or the detected node at once.
  const std::shared_ptr<detail::Life> sensorLife = sensor.LifeToken();
  const std::shared_ptr<detail::Life> detectedLife = detected.LifeToken();
  ++invoking_;
  const size_t n = listeners_.size();
  for (size_t i = 0; i < n; ++i) {
    if (listeners_[i].first == 0) continue;
    // A copy: the listener may remove itself, which clears the stored function.
    Listener fn = listeners_[i].second;
    fn(detected, sensor);
    if (!sensorLife->alive) return;
    if (!detectedLife->alive) break;
  }
  --invoking_;
  if (invoking_ == 0 && holes_) {
    std::erase_if(listeners_, [](const auto& l) { return l.first == 0; });
    holes_ = false;
  }
}

}  // namespace eng
