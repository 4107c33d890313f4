// The event bus. Fire() queues an event for the next Update(); FireNow() delivers it before it
// returns. Either way the bus owns the event from then on and gives it back to the reference pool
// after its handlers have run. Handlers subscribe by event id and unsubscribe with their token.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "framework/event/game_event_args.h"

namespace fw {

class EventManager {
 public:
  using Handler = std::function<void(const void* sender, GameEventArgs& e)>;

  EventManager() = default;
  ~EventManager();
  EventManager(const EventManager&) = delete;
  EventManager& operator=(const EventManager&) = delete;

  int Subscribe(int eventId, Handler handler);
  void Unsubscribe(int token);
  bool HasSubscribers(int eventId) const;
  size_t QueuedCount() const { return queue_.size(); }

  void Fire(const void* sender, GameEventArgs* e);
  void FireNow(const void* sender, GameEventArgs* e);

  // Delivers every event queued before this call; events fired by handlers wait for the next one.
  void Update();
  // Drops queued events (returned to the pool) and every subscription.
  void Shutdown();

 private:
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
};

}  // namespace fw
