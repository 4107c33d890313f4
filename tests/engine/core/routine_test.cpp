/*
 * Checks when coroutines hosted by a component resume, using marks that carry the frame number. A
 * routine runs up to its first wait inside StartRoutine, before any frame, so early marks have
 * frame 0. After that the world resumes it as frames pass, depending on what it waits for. The
 * tests also cover routines ended by their node or by themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace {

using eng::Routine;

struct Host : eng::Component {
  std::vector<std::string> log;
  // Returns the frame of the first mark with this name, or -1 if there is none. The whole text
  // before the @ must match: "done@5" gives 5 for "done", and "a" does not match "after@2".
  int frameAt(const char* what) const {
    for (const auto& l : log)
      if (l.substr(0, l.find('@')) == what) return std::stoi(l.substr(l.find('@') + 1));
    return -1;
  }
  void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(GetTime().FrameCount())); }

  Routine WaitGame(float s) {
    Mark("start");
    co_await eng::Seconds{s};
    Mark("done");
  }
  Routine WaitReal(float s) {
    co_await eng::RealSeconds{s};
    Mark("done");
  }
  Routine Frames() {
    Mark("a");
    co_await eng::NextFrame{};
    Mark("b");
    co_await eng::NextFrame{};
    Mark("c");
  }
  Routine Child() {
    co_await eng::NextFrame{};
    Mark("child");
  }
  Routine Parent() {
    // The parent resumes in the same frame in which the child finishes, with no extra frame in
    // between.
    co_await Child();
    Mark("parent");
  }
  Routine AtEnd() {
    co_await eng::EndOfFrame{};
    Mark("end");
  }
  Routine Forever() {
    while (true) {
      co_await eng::NextFrame{};
      Mark("tick");
    }
  }
  Routine StopsItself() {
    co_await eng::NextFrame{};
    Mark("before");
    // The body keeps running after this call until its next wait, and it is never resumed from
    // there.
    StopAllRoutines();
    co_await eng::NextFrame{};
    Mark("after");
  }
};

struct Fixture : ::testing::Test {
  eng::World world;
  // Must stay below world, because members are initialised in order and this one needs the world.
  Host* host = world.CreateNode("host")->AddComponent<Host>();
};

TEST_F(Fixture, GameSecondsEndOnTheFrameThatReachesThem) {
  host->StartRoutine(host->WaitGame(0.5f));
  EXPECT_EQ(host->frameAt("start"), 0);  // ran synchronously up to its first wait
  // Four frames make 0.4 seconds, still short of 0.5; the fifth reaches it.
  world.RunFrames(4, 0.1f);
  EXPECT_EQ(host->frameAt("done"), -1);
  world.Step(0.1f);
  EXPECT_EQ(host->frameAt("done"), 5);
}

TEST_F(Fixture, GameSecondsPauseWithTheGameRealSecondsDoNot) {
  host->StartRoutine(host->WaitGame(0.2f));
  world.GetTime().SetTimeScale(0.0f);
  // These frames count up to 10 but add no game time at scale 0.
  world.RunFrames(10, 0.1f);
  EXPECT_EQ(host->frameAt("done"), -1);

  Host* other = world.CreateNode("other")->AddComponent<Host>();
  other->StartRoutine(other->WaitReal(0.2f));
  world.RunFrames(2, 0.1f);
  // The wait began after frame 10, and two frames of 0.1 real seconds end it at frame 12 although
  // the game is still paused.
  EXPECT_EQ(other->frameAt("done"), 12);
}

TEST_F(Fixture, NextFrameAndChildRoutines) {
  host->StartRoutine(host->Frames());
  host->StartRoutine(host->Parent());
  world.RunFrames(3, 0.02f);
  EXPECT_EQ(host->frameAt("a"), 0);
  EXPECT_EQ(host->frameAt("b"), 1);
  EXPECT_EQ(host->frameAt("c"), 2);
  EXPECT_EQ(host->frameAt("child"), 1);
  EXPECT_EQ(host->frameAt("parent"), 1);
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(Fixture, EndOfFrameRunsAfterRender) {
  bool rendered = false;
  world.AddHook(eng::Phase::Render, [&] { rendered = true; });
  // Runs inside the render phase, where the end-of-frame routine must not have resumed yet.
  world.AddHook(eng::Phase::Render, [&] { EXPECT_EQ(host->frameAt("end"), -1); });
  host->StartRoutine(host->AtEnd());
  world.Step(0.02f);
  EXPECT_TRUE(rendered);
  EXPECT_EQ(host->frameAt("end"), 1);
}

TEST_F(Fixture, RoutinesEndWhenTheirNodeGoesInactiveOrAway) {
  host->StartRoutine(host->Forever());
  world.RunFrames(2, 0.02f);
  host->GetNode().SetActive(false);
  // The routine is gone as soon as the node is inactive, without waiting for a frame.
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
  host->GetNode().SetActive(true);
  size_t ticks = host->log.size();
  world.RunFrames(2, 0.02f);
  EXPECT_EQ(host->log.size(), ticks);  // not resumed by reactivation

  host->StartRoutine(host->Forever());
  // The node goes at the end of the next frame, and its routine goes with it.
  world.Destroy(&host->GetNode());
  world.RunFrames(2, 0.02f);
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(Fixture, ARoutineMayStopItself) {
  host->StartRoutine(host->StopsItself());
  world.RunFrames(3, 0.02f);
  EXPECT_EQ(host->frameAt("before"), 1);
  EXPECT_EQ(host->frameAt("after"), -1);
  EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(Fixture, InactiveNodeRefusesToStartRoutines) {
  host->GetNode().SetActive(false);
  // 0 means that nothing was started.
  EXPECT_EQ(host->StartRoutine(host->Forever()), 0);
}

}  // namespace
