/*
 * Tests the event bus: queued and immediate delivery, subscription handles, and the return of
 * event objects to the reference pool. A test acquires an event from the pool and passes it to
 * Fire or FireNow; from then on the bus gives it back, so the tests do not release it themselves.
 * Handlers append to a local vector whose content shows who ran and in which order. The pool is
 * static and shared, so the fixture empties it before and after each test, which is what makes
 * exact unused counts possible.
 */
#include "framework/event/event_manager.h"

#include <gtest/gtest.h>

#include <list>
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "framework/event/game_event.h"

namespace {

struct PingArgs : fw::GameEvent<PingArgs> {
  // A pooled object is used again, so its old value must be wiped or it would show up in the next
  // event.
  void Clear() override { value = 0; }
  // Returns the object itself so that acquiring, filling and firing fit into one expression.
  PingArgs* Fill(int v) {
    value = v;
    return this;
  }
  int value = 0;
};

struct PongArgs : fw::GameEvent<PongArgs> {
  void Clear() override {}
};

// An intermediate base, as the scene events have: the id is still the leaf class's.
struct TaggedArgs : fw::GameEventArgs {
  void Clear() override {}
};
// The second template argument replaces the default base, while the first still gives the class
// its own id.
struct TaggedPingArgs : fw::GameEvent<TaggedPingArgs, TaggedArgs> {};

PingArgs* Ping(int v) { return fw::ReferencePool::Acquire<PingArgs>()->Fill(v); }

class EventBus : public ::testing::Test {
 protected:
  void SetUp() override { fw::ReferencePool::ClearAll(); }
  void TearDown() override {
    // Shutdown comes first because it returns queued events to the pool; emptying the pool before
    // it would leave those behind for the next test.
    bus.Shutdown();
    fw::ReferencePool::ClearAll();
  }
  // The caller must keep the returned handle, since dropping it ends the subscription, and `into`
  // must outlive it.
  template <typename T = PingArgs>
  fw::EventSubscription Record(std::vector<int>* into, int tag) {
    return bus.Subscribe<T>([into, tag](T&) { into->push_back(tag); });
  }

  fw::EventManager bus;
};

TEST_F(EventBus, FireWaitsForTheNextUpdateAndFireNowDeliversAtOnce) {
  std::vector<int> seen;
  const void* sender = nullptr;
  fw::EventSubscription sub = bus.Subscribe<PingArgs>([&](const void* s, PingArgs& e) {
    sender = s;
    seen.push_back(e.value);
  });
  const int me = 0;
  bus.Fire(&me, Ping(1));
  bus.Fire(&me, Ping(2));
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(bus.QueuedCount(), 2u);

  bus.FireNow(&me, Ping(3));
  EXPECT_EQ(seen, std::vector<int>{3});

  bus.Update();
  // The immediate event 3 overtakes the two queued ones, which then arrive in the order they were
  // fired.
  EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(sender, &me);
  EXPECT_EQ(bus.QueuedCount(), 0u);
}

TEST_F(EventBus, HandlersOnlySeeTheirEventClass) {
  std::vector<int> seen;
  fw::EventSubscription pings = Record<PingArgs>(&seen, 1);
  fw::EventSubscription pongs = Record<PongArgs>(&seen, 2);
  fw::EventSubscription tagged = Record<TaggedPingArgs>(&seen, 3);
  EXPECT_NE(PingArgs::EventId(), PongArgs::EventId());
  EXPECT_NE(PingArgs::EventId(), TaggedPingArgs::EventId());
  EXPECT_EQ(PingArgs::EventId(), PingArgs().Id());
  EXPECT_EQ(TaggedPingArgs::EventId(), TaggedPingArgs().Id());

  bus.FireNow(nullptr, fw::ReferencePool::Acquire<PongArgs>());
  bus.FireNow(nullptr, fw::ReferencePool::Acquire<TaggedPingArgs>());
  EXPECT_EQ(seen, (std::vector<int>{2, 3}));
  EXPECT_TRUE(bus.HasSubscribers(PingArgs::EventId()));
}

TEST_F(EventBus, EventsFiredByAHandlerWaitForTheFollowingUpdate) {
  std::vector<int> seen;
  fw::EventSubscription sub = bus.Subscribe<PingArgs>([&](PingArgs& e) {
    seen.push_back(e.value);
    // Value 1 queues 2 and 2 queues 3, one step per update; 3 queues nothing, so the fourth update
    // adds nothing. Without the wait, a handler that fires its own event could keep one update
    // running forever.
    if (e.value < 3) bus.Fire(nullptr, Ping(e.value + 1));
  });
  bus.Fire(nullptr, Ping(1));
  bus.Update();
  EXPECT_EQ(seen, std::vector<int>{1});
  bus.Update();
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  bus.Update();
  bus.Update();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(EventBus, DeliveredEventsGoBackToThePoolCleared) {
  PingArgs* first = Ping(5);
  bus.FireNow(nullptr, first);
  EXPECT_EQ(fw::ReferencePool::UnusedCount(typeid(PingArgs)), 1u);
  PingArgs* again = fw::ReferencePool::Acquire<PingArgs>();
  // The pool was emptied in SetUp, so the object just delivered is the one unused object it can
  // hand out.
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->value, 0);

  bus.Fire(nullptr, again->Fill(6));
  bus.Update();
  EXPECT_EQ(fw::ReferencePool::UnusedCount(typeid(PingArgs)), 1u);
}

TEST_F(EventBus, ChangingSubscriptionsDuringDeliveryIsSafe) {
  std::vector<int> seen;
  fw::EventSubscription later;
  // A list, so that adding handles does not move the ones already held.
  std::list<fw::EventSubscription> added;
  fw::EventSubscription self = bus.Subscribe<PingArgs>([&](PingArgs&) {
    seen.push_back(1);
    // The handler drops its own subscription while it is still running and goes on using its
    // captures, so the bus has to keep the callable alive until it returns.
    self.Reset();
    later.Reset();
    // Enough new handlers to move the bus's subscription list while it is walked.
    for (int i = 0; i < 64; ++i) added.push_back(Record(&seen, 100 + i));
  });
  later = Record(&seen, 2);

  bus.FireNow(nullptr, Ping(0));
  EXPECT_EQ(seen, std::vector<int>{1});  // the removed one is skipped, the added ones wait

  seen.clear();
  bus.FireNow(nullptr, Ping(0));
  // Both original handlers are gone, which leaves the 64 added ones, tagged 100 to 163 and run in
  // the order they were subscribed.
  ASSERT_EQ(seen.size(), 64u);
  EXPECT_EQ(seen.front(), 100);

  added.pop_back();
  seen.clear();
  bus.FireNow(nullptr, Ping(0));
  EXPECT_EQ(seen.size(), 63u);
}

TEST_F(EventBus, ShutdownFromAHandlerStopsTheRestOfTheDelivery) {
  std::vector<int> seen;
  fw::EventSubscription first = bus.Subscribe<PingArgs>([&](PingArgs&) {
    seen.push_back(1);
    bus.Shutdown();
  });
  fw::EventSubscription second = Record(&seen, 2);
  bus.Fire(nullptr, Ping(0));
  bus.Fire(nullptr, Ping(0));

  bus.Update();
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_EQ(bus.QueuedCount(), 0u);
  EXPECT_FALSE(bus.HasSubscribers(PingArgs::EventId()));
  // One event was being delivered and the other was still queued when Shutdown ran; both must
  // reach the pool, each once.
  EXPECT_EQ(fw::ReferencePool::UnusedCount(typeid(PingArgs)), 2u);
}

TEST_F(EventBus, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  std::vector<int> seen;
  fw::EventSubscription thrower = bus.Subscribe<PingArgs>([](PingArgs&) { throw std::runtime_error("boom"); });
  fw::EventSubscription recorder = Record(&seen, 2);

  eng::LogCapture log;
  bus.FireNow(nullptr, Ping(0));
  EXPECT_EQ(seen, std::vector<int>{2});
  EXPECT_TRUE(log.Contains("boom", eng::LogLevel::Error));
  // The event is released even though a handler threw.
  EXPECT_EQ(fw::ReferencePool::UnusedCount(typeid(PingArgs)), 1u);

  // The bus is not left mid-delivery: dropping a handle takes effect at once.
  recorder.Reset();
  bus.FireNow(nullptr, Ping(0));
  EXPECT_EQ(seen, std::vector<int>{2});
}

TEST_F(EventBus, ShutdownDropsQueuedEventsAndSubscriptions) {
  std::vector<int> seen;
  fw::EventSubscription sub = Record(&seen, 1);
  bus.Fire(nullptr, Ping(0));
  bus.Shutdown();
  bus.Update();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(fw::ReferencePool::UnusedCount(typeid(PingArgs)), 1u);
}

TEST_F(EventBus, InvalidHandlersAndEventsAreRefused) {
  eng::LogCapture log;
  fw::EventSubscription empty = bus.Subscribe<PingArgs>(std::function<void(PingArgs&)>());
  EXPECT_FALSE(empty.Active());
  bus.Fire(nullptr, nullptr);
  bus.FireNow(nullptr, nullptr);
  // One error for each refused call: the empty handler, the null Fire and the null FireNow.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 3);
  EXPECT_EQ(bus.QueuedCount(), 0u);
  EXPECT_FALSE(bus.HasSubscribers(PingArgs::EventId()));
}

TEST_F(EventBus, ATypedSubscriptionLastsAsLongAsItsHandle) {
  std::vector<int> seen;
  const void* sender = nullptr;
  {
    fw::EventSubscription pings = bus.Subscribe<PingArgs>([&](PingArgs& e) { seen.push_back(e.value); });
    fw::EventSubscription withSender =
        bus.Subscribe<PingArgs>([&](const void* s, PingArgs& e) { sender = s, seen.push_back(-e.value); });
    const int me = 0;
    bus.FireNow(&me, Ping(1));
    EXPECT_EQ(sender, &me);
    withSender.Reset();
    EXPECT_FALSE(withSender.Active());
    bus.FireNow(nullptr, Ping(2));
    fw::EventSubscription moved = std::move(pings);
    // The subscription moved along with the handle, so the handler still runs, and runs once.
    bus.FireNow(nullptr, Ping(3));
    // Overwriting a handle ends the subscription it held.
    moved = Record(&seen, 7);
    bus.FireNow(nullptr, Ping(4));
  }
  bus.FireNow(nullptr, Ping(5));
  // Event 1 reaches both handlers (1, -1), 2 and 3 the remaining one, 4 the replacement that
  // records 7, and 5 nobody, since the handles died with the block.
  EXPECT_EQ(seen, (std::vector<int>{1, -1, 2, 3, 7}));
  EXPECT_FALSE(bus.HasSubscribers(PingArgs::EventId()));
}

TEST(EventSubscription, AHandleThatOutlivesItsBusDoesNothing) {
  fw::EventSubscription kept;
  {
    fw::EventManager shortLived;
    // The handle is declared outside the block so that the bus dies first; Active and Reset must
    // then work without reaching into the destroyed bus.
    kept = shortLived.Subscribe<PingArgs>([](PingArgs&) {});
    EXPECT_TRUE(kept.Active());
  }
  EXPECT_FALSE(kept.Active());
  kept.Reset();
}

}  // namespace
