#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "framework/event/event_manager.h"

namespace {

struct PingArgs : fw::GameEventArgs {
  static int EventId() { return fw::EventIdOf<PingArgs>(); }
  int Id() const override { return EventId(); }
  void Clear() override { value = 0; }
  PingArgs* Fill(int v) {
    value = v;
    return this;
  }
  int value = 0;
};

struct PongArgs : fw::GameEventArgs {
  static int EventId() { return fw::EventIdOf<PongArgs>(); }
  int Id() const override { return EventId(); }
  void Clear() override {}
};

PingArgs* Ping(int v) { return fw::ReferencePool::Acquire<PingArgs>()->Fill(v); }

class EventBus : public ::testing::Test {
 protected:
  void SetUp() override { fw::ReferencePool::ClearAll(); }
  void TearDown() override {
    bus.Shutdown();
    fw::ReferencePool::ClearAll();
  }
  int Record(int eventId, std::vector<int>* into, int tag) {
    return bus.Subscribe(eventId, [into, tag](const void*, fw::GameEventArgs&) { into->push_back(tag); });
  }

  fw::EventManager bus;
};

TEST_F(EventBus, FireWaitsForTheNextUpdateAndFireNowDeliversAtOnce) {
  std::vector<int> seen;
  const void* sender = nullptr;
  bus.Subscribe(PingArgs::EventId(), [&](const void* s, fw::GameEventArgs& e) {
    sender = s;
    seen.push_back(static_cast<PingArgs&>(e).value);
  });
  const int me = 0;
  bus.Fire(&me, Ping(1));
  bus.Fire(&me, Ping(2));
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(bus.QueuedCount(), 2u);

  bus.FireNow(&me, Ping(3));
  EXPECT_EQ(seen, std::vector<int>{3});

  bus.Update();
  EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(sender, &me);
  EXPECT_EQ(bus.QueuedCount(), 0u);
}

TEST_F(EventBus, HandlersOnlySeeTheirEventId) {
  std::vector<int> seen;
  Record(PingArgs::EventId(), &seen, 1);
  Record(PongArgs::EventId(), &seen, 2);
  EXPECT_NE(PingArgs::EventId(), PongArgs::EventId());
  EXPECT_EQ(PingArgs::EventId(), PingArgs().Id());

  bus.FireNow(nullptr, fw::ReferencePool::Acquire<PongArgs>());
  EXPECT_EQ(seen, std::vector<int>{2});
  EXPECT_TRUE(bus.HasSubscribers(PingArgs::EventId()));
}

TEST_F(EventBus, EventsFiredByAHandlerWaitForTheFollowingUpdate) {
  std::vector<int> seen;
  bus.Subscribe(PingArgs::EventId(), [&](const void*, fw::GameEventArgs& e) {
    const int v = static_cast<PingArgs&>(e).value;
    seen.push_back(v);
    if (v < 3) bus.Fire(nullptr, Ping(v + 1));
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
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->value, 0);

  bus.Fire(nullptr, again->Fill(6));
  bus.Update();
  EXPECT_EQ(fw::ReferencePool::UnusedCount(typeid(PingArgs)), 1u);
}

TEST_F(EventBus, ChangingSubscriptionsDuringDeliveryIsSafe) {
  std::vector<int> seen;
  int selfToken = 0, laterToken = 0, addedToken = 0;
  selfToken = bus.Subscribe(PingArgs::EventId(), [&](const void*, fw::GameEventArgs&) {
    seen.push_back(1);
    bus.Unsubscribe(selfToken);
    bus.Unsubscribe(laterToken);
    // Enough new handlers to move the subscription list while it is walked.
    for (int i = 0; i < 64; ++i) addedToken = Record(PingArgs::EventId(), &seen, 100 + i);
  });
  laterToken = Record(PingArgs::EventId(), &seen, 2);

  bus.FireNow(nullptr, Ping(0));
  EXPECT_EQ(seen, std::vector<int>{1});  // the removed one is skipped, the added ones wait

  seen.clear();
  bus.FireNow(nullptr, Ping(0));
  ASSERT_EQ(seen.size(), 64u);
  EXPECT_EQ(seen.front(), 100);

  bus.Unsubscribe(addedToken);
  seen.clear();
  bus.FireNow(nullptr, Ping(0));
  EXPECT_EQ(seen.size(), 63u);
}

TEST_F(EventBus, ShutdownFromAHandlerStopsTheRestOfTheDelivery) {
  std::vector<int> seen;
  bus.Subscribe(PingArgs::EventId(), [&](const void*, fw::GameEventArgs&) {
    seen.push_back(1);
    bus.Shutdown();
  });
  Record(PingArgs::EventId(), &seen, 2);
  bus.Fire(nullptr, Ping(0));
  bus.Fire(nullptr, Ping(0));

  bus.Update();
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_EQ(bus.QueuedCount(), 0u);
  EXPECT_FALSE(bus.HasSubscribers(PingArgs::EventId()));
  EXPECT_EQ(fw::ReferencePool::UnusedCount(typeid(PingArgs)), 2u);
}

TEST_F(EventBus, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  std::vector<int> seen;
  bus.Subscribe(PingArgs::EventId(), [](const void*, fw::GameEventArgs&) { throw std::runtime_error("boom"); });
  const int token = Record(PingArgs::EventId(), &seen, 2);

  eng::LogCapture log;
  bus.FireNow(nullptr, Ping(0));
  EXPECT_EQ(seen, std::vector<int>{2});
  EXPECT_TRUE(log.Contains("boom", eng::LogLevel::Error));
  EXPECT_EQ(fw::ReferencePool::UnusedCount(typeid(PingArgs)), 1u);

  // The bus is not left mid-delivery: an unsubscribe takes effect at once.
  bus.Unsubscribe(token);
  bus.FireNow(nullptr, Ping(0));
  EXPECT_EQ(seen, std::vector<int>{2});
}

TEST_F(EventBus, ShutdownDropsQueuedEventsAndSubscriptions) {
  std::vector<int> seen;
  Record(PingArgs::EventId(), &seen, 1);
  bus.Fire(nullptr, Ping(0));
  bus.Shutdown();
  bus.Update();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(fw::ReferencePool::UnusedCount(typeid(PingArgs)), 1u);
}

TEST_F(EventBus, InvalidHandlersAndEventsAreRefused) {
  eng::LogCapture log;
  EXPECT_EQ(bus.Subscribe(PingArgs::EventId(), nullptr), 0);
  bus.Fire(nullptr, nullptr);
  bus.FireNow(nullptr, nullptr);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 3);
  EXPECT_EQ(bus.QueuedCount(), 0u);
  EXPECT_FALSE(bus.HasSubscribers(PingArgs::EventId()));
  bus.Unsubscribe(12345);
}

}  // namespace

namespace {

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
    bus.FireNow(nullptr, Ping(3));
  }
  bus.FireNow(nullptr, Ping(4));
  EXPECT_EQ(seen, (std::vector<int>{1, -1, 2, 3}));
  EXPECT_FALSE(bus.HasSubscribers(PingArgs::EventId()));
}

TEST(EventSubscription, AHandleThatOutlivesItsBusDoesNothing) {
  fw::EventSubscription kept;
  {
    fw::EventManager shortLived;
    kept = shortLived.Subscribe<PingArgs>([](PingArgs&) {});
    EXPECT_TRUE(kept.Active());
  }
  EXPECT_FALSE(kept.Active());
  kept.Reset();
}

}  // namespace
