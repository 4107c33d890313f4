// The event bus. Fire() queues an event for the next Update(); FireNow() delivers it before it
// returns. Either way the bus owns the event from then on and gives it back to the reference pool
// after its handlers have run. Handlers subscribe by event class and stay subscribed as long as the
// handle that Subscribe returned:
//   subscription_ = bus.Subscribe<LoadSceneSuccessEventArgs>([this](LoadSceneSuccessEventArgs& e) { ... });
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "framework/event/event_subscription.h"
#include "framework/event/game_event_args.h"

namespace fw {

class EventManager {
 public:
  EventManager();
  ~EventManager();
  EventManager(const EventManager&) = delete;
  EventManager& operator=(const EventManager&) = delete;

  // `handler` takes (T&) or (const void* sender, T&); T is the event class.
  template <typename T, typename F>
  [[nodiscard]] EventSubscription Subscribe(F&& handler);

  bool HasSubscribers(int eventId) const;
  size_t QueuedCount() const { return queue_.size(); }

  void Fire(const void* sender, GameEventArgs* e);
  void FireNow(const void* sender, GameEventArgs* e);

  // Delivers every event queued before this call; events fired by handlers wait for the next one.
  void Update();
  // Drops queued events (returned to the pool) and every subscription.
  void Shutdown();

 private:
  friend class EventSubscription;
  using Handler = std::function<void(const void* sender, GameEventArgs& e)>;
  // The handle's side of a subscription: 0 for an empty handler (logged).
  int AddHandler(int eventId, Handler handler);
  void RemoveHandler(int token);

  struct Subscription {
    int token;
    int eventId;
    Handler handler;
  };
  struct Queued {
    const void* sender;
    GameEventArgs* event;
  };
  void Deliver(const void* sender, GameEventArgs* e);

  std::vector<Subscription> subscriptions_;
  std::deque<Queued> queue_;
  int nextToken_ = 1;
  int delivering_ = 0;
  // What subscription handles hold to find the bus, or to see that it has gone.
  std::shared_ptr<EventManager*> self_;
};

template <typename T, typename F>
EventSubscription EventManager::Subscribe(F&& handler) {
  static_assert(std::is_base_of_v<GameEventArgs, T>, "events derive from GameEventArgs");
  if constexpr (std::is_constructible_v<bool, const std::decay_t<F>&>) {
    // An empty std::function or null function pointer: refused (logged) like any empty handler.
    if (!static_cast<bool>(handler)) return EventSubscription(self_, AddHandler(T::EventId(), Handler()));
  }
  Handler wrapped;
  if constexpr (std::is_invocable_v<F&, const void*, T&>) {
    wrapped = [h = std::forward<F>(handler)](const void* sender, GameEventArgs& e) mutable {
      h(sender, static_cast<T&>(e));
    };
  } else {
    static_assert(std::is_invocable_v<F&, T&>, "a handler takes (T&) or (const void* sender, T&)");
    wrapped = [h = std::forward<F>(handler)](const void*, GameEventArgs& e) mutable { h(static_cast<T&>(e)); };
  }
  const int token = AddHandler(T::EventId(), std::move(wrapped));
  return EventSubscription(self_, token);
}

}  // namespace fw
