/*
 * Delivers events to the handlers subscribed to their id, at once or from a queue drained by
 * Update, then gives each event back to the reference pool. Both paths meet in Deliver, which
 * walks the subscription list while delivering_ counts the deliveries in progress, nested ones
 * included. As long as that count is above zero, removal only sets a token to 0, and the outermost
 * delivery erases the marked entries when it ends.
 */
#include "framework/event/event_manager.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"

namespace fw {

EventManager::EventManager() : self_(std::make_shared<EventManager*>(this)) {}

EventManager::~EventManager() { Shutdown(); }

EventSubscription::EventSubscription(EventSubscription&& other) noexcept
    : bus_(std::move(other.bus_)), token_(other.token_) {
  // Token 0 means no subscription, so Reset on the moved-from handle skips the bus.
  other.token_ = 0;
}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
  if (this != &other) {
    // Ends the subscription held so far; its token is about to be overwritten, and nothing else
    // could remove that handler.
    Reset();
    bus_ = std::move(other.bus_);
    token_ = other.token_;
    other.token_ = 0;
  }
  return *this;
}

void EventSubscription::Reset() {
  if (token_ != 0) {
    // The lock fails once the bus and its self_ are gone, so a late handle touches nothing.
    if (auto bus = bus_.lock()) (*bus)->RemoveHandler(token_);
  }
  token_ = 0;
  bus_.reset();
}

int EventManager::AddHandler(int eventId, Handler handler) {
  if (!handler) {
    eng::Log::Error("Event handler is invalid.");
    return 0;
  }
  int token = nextToken_++;
  subscriptions_.push_back({token, eventId, std::move(handler)});
  return token;
}

void EventManager::RemoveHandler(int token) {
  for (auto& s : subscriptions_) {
    if (s.token == token) {
      // Marked, not erased: a handler may unsubscribe while the bus walks the list.
      s.token = 0;
      // Frees what the handler captured; a handler that removes itself keeps running on the copy
      // Deliver made.
      s.handler = nullptr;
    }
  }
  if (delivering_ == 0) {
    std::erase_if(subscriptions_, [](const Subscription& s) { return s.token == 0; });
  }
}

bool EventManager::HasSubscribers(int eventId) const {
  return std::any_of(subscriptions_.begin(), subscriptions_.end(),
                     [eventId](const Subscription& s) { return s.token != 0 && s.eventId == eventId; });
}

void EventManager::Fire(const void* sender, GameEventArgs* e) {
  if (!e) {
    eng::Log::Error("Event is invalid.");
    return;
  }
  queue_.push_back({sender, e});
}

void EventManager::FireNow(const void* sender, GameEventArgs* e) {
  if (!e) {
    eng::Log::Error("Event is invalid.");
    return;
  }
  Deliver(sender, e);
}

void EventManager::Deliver(const void* sender, GameEventArgs* e) {
  const int id = e->Id();
  ++delivering_;
  // The count is fixed up front, so a handler added during delivery misses this event: with 3
  // entries, a fourth lands at index 3 and the loop stops before it. Entries are only marked
  // meanwhile, so indices below n stay valid.
  const size_t n = subscriptions_.size();
  for (size_t i = 0; i < n; ++i) {
    // Copied: the handler may subscribe more handlers, which can move the vector.
    if (subscriptions_[i].token == 0 || subscriptions_[i].eventId != id) continue;
    Handler h = subscriptions_[i].handler;
    // A throwing handler must not leave the bus mid-delivery (stuck count, event never pooled).
    try {
      h(sender, *e);
    } catch (const std::exception& ex) {
      eng::Log::Error("Event handler for event {} threw: {}", id, ex.what());
    } catch (...) {
      eng::Log::Error("Event handler for event {} threw.", id);
    }
  }
  --delivering_;
  if (delivering_ == 0) {
    std::erase_if(subscriptions_, [](const Subscription& s) { return s.token == 0; });
  }
  // Release clears the event for reuse, so a handler must copy what it needs after it returns.
  ReferencePool::Release(e);
}

void EventManager::Update() {
  size_t n = queue_.size();
  // The empty check matters when a handler calls Shutdown, which drains the queue before n runs
  // out.
  while (n-- > 0 && !queue_.empty()) {
    Queued q = queue_.front();
    // Popped before delivery, so a Shutdown inside a handler cannot release the same event a
    // second time.
    queue_.pop_front();
    Deliver(q.sender, q.event);
  }
}

void EventManager::Shutdown() {
  while (!queue_.empty()) {
    ReferencePool::Release(queue_.front().event);
    queue_.pop_front();
  }
  if (delivering_ > 0) {
    // Called from a handler: the delivery loop still walks the list, so it must keep its size.
    for (auto& s : subscriptions_) {
      s.token = 0;
      s.handler = nullptr;
    }
  } else {
    subscriptions_.clear();
  }
}

}  // namespace fw
