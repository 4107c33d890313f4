/*
 * Drives an eng::World by hand and checks its clock: how many fixed steps a run of frames yields,
 * and what the scaled and unscaled times read afterwards. A counting component records what it
 * sees from inside the step.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

struct StepCounter : eng::Component {
  int fixed = 0;
  float fixedDelta = 0.0f;
  float fixedTimeSeen = 0.0f;
  void FixedUpdate() override {
    ++fixed;
    fixedDelta = GetTime().DeltaTime();
    fixedTimeSeen = GetTime().GameTime();
  }
};

struct Case {
  const char* name;
  float frame;
  int frames;
  float scale;
  int expectedSteps;
};

TEST(Time, FixedStepsFollowScaledTime) {
  const Case cases[] = {
      {"exact steps", 0.02f, 50, 1.0f, 50},
      {"sixty fps", 1.0f / 60.0f, 60, 1.0f, 50},
      {"half speed", 0.02f, 50, 0.5f, 25},
      {"paused", 0.02f, 50, 0.0f, 0},
      {"one long frame is capped", 2.0f, 1, 1.0f, 16},
  };
  for (const Case& c : cases) {
    eng::World world;
    auto* counter = world.CreateNode("n")->AddComponent<StepCounter>();
    world.GetTime().SetTimeScale(c.scale);
    // One second at 60 fps gives 1 / 0.02 = 50 steps, at half speed 25. The single 2 s frame would
    // need 100 but stops at 16.
    world.RunFrames(c.frames, c.frame);
    EXPECT_EQ(counter->fixed, c.expectedSteps) << c.name;
    // When paused, FixedUpdate does not run and fixedDelta keeps its initial 0.
    if (c.expectedSteps > 0) {
      EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f) << c.name;
    }
  }
}

TEST(Time, UnscaledTimeRunsWhilePaused) {
  eng::World world;
  world.GetTime().SetTimeScale(0.0f);
  world.RunFrames(10, 0.1f);
  EXPECT_FLOAT_EQ(world.GetTime().GameTime(), 0.0f);
  EXPECT_NEAR(world.GetTime().UnscaledTime(), 1.0f, 1e-5f);
  EXPECT_EQ(world.GetTime().FrameCount(), 10);
}

TEST(Time, GameTimeInsideFixedStepIsFixedTime) {
  eng::World world;
  auto* counter = world.CreateNode("n")->AddComponent<StepCounter>();
  world.Step(0.05f);
  // A 0.05 s frame holds two steps, the last at 0.04; the other 0.01 s shows up only in the time
  // read after the frame.
  EXPECT_NEAR(counter->fixedTimeSeen, 0.04f, 1e-6f);
  EXPECT_NEAR(world.GetTime().GameTime(), 0.05f, 1e-6f);
}

}  // namespace
