/*
 * Checks how the framework spreads one world step over its components: who is updated first, which
 * elapsed times they get, and when a fired event arrives. Recorders append their names to one
 * global list, which turns the update order into something a test can compare. The speed tests
 * then drive BaseComponent through pausing, resuming and clamping, and check the effect on the
 * world's clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/base/base_component.h"
#include "framework/components/event_component.h"
#include "framework/event/game_event.h"
#include "framework_fixture.h"

namespace {

using components_test::FrameworkFixture;

// Shared by all Recorders, because the order between components shows only in a single list. It
// outlives a test, so the test that uses it clears it first.
std::vector<std::string> gUpdates;

class Recorder : public fw::FrameworkComponent {
 public:
  Recorder(std::string name, int priority) : name_(std::move(name)), priority_(priority) {}
  int Priority() const override { return priority_; }
  void OnFrameworkUpdate(float elapse, float realElapse) override {
    gUpdates.push_back(name_);
    lastElapse = elapse;
    lastRealElapse = realElapse;
  }
  // Starts at -1, a value no frame passes, so an update that never came can't look like a zero
  // elapse.
  float lastElapse = -1.0f;
  float lastRealElapse = -1.0f;

 private:
  std::string name_;
  int priority_;
};

using FrameworkUpdate = FrameworkFixture;

TEST_F(FrameworkUpdate, RunsOncePerFrameByPriorityWhateverTheSceneOrder) {
  gUpdates.clear();
  eng::Node* node = world->CreateNode("GameFramework");
  // Added in an order that differs from the expected one, so passing in scene order alone would
  // fail.
  node->AddComponent<Recorder>("procedure", fw::priority::kProcedure);
  node->AddComponent<Recorder>("event", fw::priority::kEvent);
  auto* resource = node->AddComponent<Recorder>("resource", fw::priority::kResource);
  node->AddComponent<Recorder>("scene", fw::priority::kScene);
  node->AddComponent<Recorder>("sound", fw::priority::kSound);
  auto* base = node->AddComponent<fw::BaseComponent>();

  base->SetGameSpeed(0.5f);
  Frame(0.1f);
  const std::vector<std::string> order = {"resource", "scene", "sound", "procedure", "event"};
  EXPECT_EQ(gUpdates, order);
  EXPECT_FLOAT_EQ(resource->lastElapse, 0.05f);  // game time is scaled
  EXPECT_FLOAT_EQ(resource->lastRealElapse, 0.1f);
  Frame(0.1f);
  // Two frames of five names make 10 entries; a component updated twice or skipped would change
  // the count.
  EXPECT_EQ(gUpdates.size(), 2 * order.size());
}

TEST_F(FrameworkUpdate, EventsFiredDuringTheFrameReachTheirHandlersInTheSameFrame) {
  struct Ping final : fw::GameEvent<Ping> {
    void Clear() override {}
  };
  struct Firer : fw::FrameworkComponent {
    int Priority() const override { return fw::priority::kProcedure; }
    void OnFrameworkUpdate(float, float) override {
      // Fired at procedure priority, which the test above shows running before event priority. The
      // event component therefore still has its turn in this frame and can deliver the Ping.
      fw::GameEntry::GetComponent<fw::EventComponent>()->Fire(this, fw::ReferencePool::Acquire<Ping>());
    }
  };
  eng::Node* node = world->CreateNode("GameFramework");
  auto* events = node->AddComponent<fw::EventComponent>();
  node->AddComponent<Firer>();
  node->AddComponent<fw::BaseComponent>();
  int delivered = 0;
  fw::EventSubscription sub = events->Subscribe<Ping>([&](Ping&) { ++delivered; });
  Frame();
  EXPECT_EQ(delivered, 1);
}

using GameSpeed = FrameworkFixture;

TEST_F(GameSpeed, PauseRemembersTheSpeedThatResumeRestores) {
  auto* base = world->CreateNode("GameFramework")->AddComponent<fw::BaseComponent>();
  EXPECT_FLOAT_EQ(base->GameSpeed(), 1.0f);
  EXPECT_TRUE(base->IsNormalGameSpeed());
  EXPECT_FALSE(base->IsGamePaused());

  base->SetGameSpeed(2.0f);
  base->PauseGame();
  EXPECT_TRUE(base->IsGamePaused());
  EXPECT_FLOAT_EQ(world->GetTime().TimeScale(), 0.0f);
  base->PauseGame();  // pausing twice must not remember the paused speed
  // Taken after the pause, so the 0.1 s step that follows must add nothing to game time.
  const float before = world->GetTime().GameTime();
  Frame(0.1f);
  EXPECT_FLOAT_EQ(world->GetTime().GameTime(), before);

  base->ResumeGame();
  EXPECT_FALSE(base->IsGamePaused());
  EXPECT_FLOAT_EQ(base->GameSpeed(), 2.0f);
  base->ResumeGame();  // not paused: no change
  EXPECT_FLOAT_EQ(base->GameSpeed(), 2.0f);

  base->ResetNormalGameSpeed();
  EXPECT_TRUE(base->IsNormalGameSpeed());
  // A negative speed is clamped to 0, and a speed of 0 counts as paused even without PauseGame.
  base->SetGameSpeed(-3.0f);
  EXPECT_FLOAT_EQ(base->GameSpeed(), 0.0f);
  EXPECT_TRUE(base->IsGamePaused());
}

TEST_F(GameSpeed, EditorResourceModeFollowsTheLaunchersMode) {
  const struct {
    fw::ResourceMode mode;
    bool editor;
  } cases[] = {
      {fw::ResourceMode::DevResources, true}, {fw::ResourceMode::Package, false}, {fw::ResourceMode::Updatable, false}};
  for (const auto& c : cases) {
    // The mode travels in the framework context, so each case needs a new context before its
    // BaseComponent is added.
    NewWorld(c.mode);
    auto* base = world->CreateNode("GameFramework")->AddComponent<fw::BaseComponent>();
    EXPECT_EQ(base->EditorResourceMode(), c.editor) << static_cast<int>(c.mode);
    EXPECT_EQ(base->FrameRate(), 0);  // no host
  }
}

}  // namespace
