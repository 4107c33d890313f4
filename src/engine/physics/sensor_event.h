// The detected / lost-detection events of a TriggerSensor. Listeners may add or remove listeners (their
// own included) while the event runs; one added then hears the next invocation.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace eng {

class Node;
class TriggerSensor;

class SensorEvent {
 public:
  using Listener = std::function<void(Node& detected, TriggerSensor& sensor)>;

  // Returns the token for RemoveListener (never 0).
  int AddListener(Listener listener);
  void RemoveListener(int token);
  void RemoveAllListeners();
  size_t ListenerCount() const;

  void Invoke(Node& detected, TriggerSensor& sensor);

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextToken_ = 1;
  int invoking_ = 0;
  bool holes_ = false;
};

}  // namespace eng
