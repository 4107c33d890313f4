// A subscription to the event bus that ends when its handle goes: dropping, resetting or overwriting the
// handle unsubscribes the handler. The handle may outlive the bus; it then does nothing.
#pragma once

#include <memory>

namespace fw {

class EventManager;

class EventSubscription {
 public:
  EventSubscription() = default;
  ~EventSubscription() { Reset(); }
  EventSubscription(EventSubscription&& other) noexcept;
  EventSubscription& operator=(EventSubscription&& other) noexcept;
  EventSubscription(const EventSubscription&) = delete;
  EventSubscription& operator=(const EventSubscription&) = delete;

  // Subscribed and the bus still exists.
  bool Active() const { return token_ != 0 && !bus_.expired(); }
  void Reset();

 private:
  friend class EventManager;
  EventSubscription(std::weak_ptr<EventManager*> bus, int token) : bus_(std::move(bus)), token_(token) {}

  std::weak_ptr<EventManager*> bus_;
  int token_ = 0;
};

}  // namespace fw
