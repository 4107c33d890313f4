/*
 * Checks how game events travel over the event bus: Fire queues an event for a later Update, while
 * FireNow delivers it before returning. The fixture subscribes a recorder that copies every
 * user-data change into a list, and the tests compare that list around the calls to Update. The
 * fired events come from a shared reference pool, which is cleared before and after each test so
 * that no instance carries over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "framework/event/event_manager.h"
#include "game/core/exit_game_event_args.h"
#include "game/progress/user_data_changed_event_args.h"

namespace {

using game::ExitGameEventArgs;
using game::UserDataChangedEventArgs;
using game::UserDataType;

// A copy of the event's contents, needed because the event object goes back to the pool after
// delivery and loses its values.
struct Change {
  UserDataType type;
  int oldValue;
  int value;
  bool operator==(const Change&) const = default;
};

class GameEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::ReferencePool::ClearAll();
    recorder = bus.Subscribe<UserDataChangedEventArgs>([this](UserDataChangedEventArgs& change) {
      // The pointer form of any_cast gives null instead of throwing when the value is empty or not
      // an int; such a value is recorded as -1.
      const int* oldValue = std::any_cast<int>(&change.OldValue());
      const int* value = std::any_cast<int>(&change.Value());
      seen.push_back({change.Type(), oldValue ? *oldValue : -1, value ? *value : -1});
    });
  }
  void TearDown() override {
    bus.Shutdown();
    fw::ReferencePool::ClearAll();
  }

 public:
  // Public because MoneyMaker, which is not part of the fixture, calls it.
  void FireChange(UserDataType type, int oldValue, int value) {
    bus.Fire(this, fw::ReferencePool::Acquire<UserDataChangedEventArgs>()->Fill(type, oldValue, value));
  }

 protected:
  fw::EventManager bus;
  std::vector<Change> seen;
  fw::EventSubscription recorder;
};

// Sells ore in its frame update, as the vehicles and the user-data component do.
struct MoneyMaker : eng::Component {
  // Must be set before the first step, as Update uses it unchecked.
  GameEvents* test = nullptr;
  void Update() override { test->FireChange(UserDataType::MONEY, 10, 25); }
};

TEST_F(GameEvents, AChangeFiredDuringAFrameReachesHandlersOnTheBusUpdateAfterIt) {
  eng::World world;
  world.CreateNode("seller")->AddComponent<MoneyMaker>()->test = this;

  // The bus is not part of this world, so stepping the world leaves the event queued.
  world.Step(0.02f);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(bus.QueuedCount(), 1u);

  bus.Update();
  EXPECT_EQ(seen, (std::vector<Change>{{UserDataType::MONEY, 10, 25}}));
}

TEST_F(GameEvents, AChangeFiredByAHandlerWaitsForTheNextUpdate) {
  // Reacts to PLAYER_LV alone, so the STONE change it fires does not set it off again.
  fw::EventSubscription chain = bus.Subscribe<UserDataChangedEventArgs>([this](UserDataChangedEventArgs& e) {
    if (e.Type() == UserDataType::PLAYER_LV) {
      FireChange(UserDataType::STONE, 0, 40);
    }
  });
  FireChange(UserDataType::PLAYER_LV, 0, 2);
  bus.Update();
  EXPECT_EQ(seen, (std::vector<Change>{{UserDataType::PLAYER_LV, 0, 2}}));
  bus.Update();
  EXPECT_EQ(seen.back(), (Change{UserDataType::STONE, 0, 40}));
}

TEST_F(GameEvents, AnInstanceFromThePoolAfterUseHasNoTypeAndNoValuesUntilFilled) {
  auto* first = fw::ReferencePool::Acquire<UserDataChangedEventArgs>();
  EXPECT_EQ(first->Fill(UserDataType::GAME_LEVEL, 3, 4), first);
  bus.Fire(this, first);
  bus.Update();

  auto* reused = fw::ReferencePool::Acquire<UserDataChangedEventArgs>();
  // The update returned the instance to a pool that SetUp had emptied, so the next Acquire hands
  // out the same object.
  ASSERT_EQ(reused, first);
  EXPECT_EQ(static_cast<int>(reused->Type()), 0);
  EXPECT_FALSE(reused->OldValue().has_value());
  EXPECT_FALSE(reused->Value().has_value());

  reused->Fill(UserDataType::AD2MONEY_LV, 0, 1);
  EXPECT_EQ(reused->Type(), UserDataType::AD2MONEY_LV);
  EXPECT_EQ(std::any_cast<int>(reused->Value()), 1);
  fw::ReferencePool::Release(reused);
}

TEST_F(GameEvents, TheExitEventIsDeliveredBeforeFireNowReturns) {
  const void* exitSender = nullptr;
  int exits = 0;
  fw::EventSubscription exit = bus.Subscribe<ExitGameEventArgs>([&](const void* sender, ExitGameEventArgs&) {
    exitSender = sender;
    ++exits;
  });
  // Only its address matters, as a sender that can be recognised.
  const int entry = 0;
  bus.FireNow(&entry, fw::ReferencePool::Acquire<ExitGameEventArgs>());
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(exitSender, &entry);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(bus.QueuedCount(), 0u);
}

TEST_F(GameEvents, EachEventClassHasItsOwnStableId) {
  UserDataChangedEventArgs a, b;
  ExitGameEventArgs exit;
  EXPECT_EQ(a.Id(), b.Id());
  EXPECT_EQ(a.Id(), UserDataChangedEventArgs::EventId());
  EXPECT_EQ(exit.Id(), ExitGameEventArgs::EventId());
  EXPECT_NE(UserDataChangedEventArgs::EventId(), ExitGameEventArgs::EventId());
}

}  // namespace
