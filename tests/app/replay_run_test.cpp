// Whole runs of level 1 on the real launcher, headless with drawing off: one seed and one input stream
// end in the same state, another seed in another, and a recorded run replays to the recorded end.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/game_launcher.h"
#include "app/replay_file.h"
#include "build_settings.h"
#include "engine/platform/app_host.h"
#include "support/temp_folder.h"

namespace {

struct RunEnd {
  int code = -1;
  std::string state;
};

class ReplayRun : public ::testing::Test {
 protected:
  // A run from a fresh data folder; `setUp` chooses its seed, input and tape.
  template <typename SetUp>
  RunEnd Run(const std::string& name, SetUp setUp) {
    RunEnd end;
    testing_support::TempFolder data("replay_run_" + name);
    eng::HostOptions options;
    options.headless = true;
    options.width = 135;
    options.height = 240;
    options.targetFrameRate = 0;
    options.draw = false;
    eng::AppHost host(options);
    EXPECT_TRUE(host.Start());
    if (!host.IsStarted()) return end;
    {
      app::GameLaunch launch{data.Root(), fw::ResourceMode::DevResources,
                             std::string(build_settings::kSourceDir) + "/assets", 0, ""};
      launch.virtualClock = true;
      setUp(launch);
      app::GameLauncher launcher(host, launch);
      EXPECT_TRUE(launcher.Start());
      end.code = launcher.Run();
      end.state = launcher.EndState();
    }
    host.Shutdown();
    return end;
  }

  std::string TapePath(const std::string& name) const { return tapes_.Root() + "/" + name + ".rep"; }

  testing_support::TempFolder tapes_{"replay_run_tapes"};
};

// Level 1 driven straight ahead until it ends, recorded to `tape`.
auto Drive(std::uint32_t seed, std::string tape) {
  return [seed, tape](app::GameLaunch& launch) {
    launch.playLevel = {1, eng::Vec2(0.0f, 1.0f)};
    launch.seed = seed;
    launch.record = tape;
  };
}

TEST_F(ReplayRun, OneSeedAndOneInputEndAlikeAndAnotherSeedDoesNot) {
  const RunEnd first = Run("a", Drive(42, TapePath("a")));
  const RunEnd again = Run("b", Drive(42, TapePath("b")));
  const RunEnd other = Run("c", Drive(43, TapePath("c")));
  ASSERT_EQ(first.code, 0);
  EXPECT_EQ(first.state.rfind("level 1 ", 0), 0u) << first.state;
  EXPECT_EQ(again.state, first.state);
  EXPECT_NE(other.state, first.state);
}

// The autopilot plays through taps and the stick, the input a player gives: all of it is on the tape,
// and the replay, without the autopilot, wins the same way.
TEST_F(ReplayRun, ARecordedLevelReplaysToItsEnd) {
  const RunEnd recorded = Run("rec", [this](app::GameLaunch& launch) {
    launch.autopilot = {true, 1};
    launch.seed = 7;
    launch.record = TapePath("pilot");
  });
  ASSERT_EQ(recorded.code, 0);
  EXPECT_NE(recorded.state.find(" won in "), std::string::npos) << recorded.state;
  app::ReplayReadResult read = app::ReadReplay(TapePath("pilot"), build_settings::kVersion);
  ASSERT_TRUE(read.replay) << read.error;
  EXPECT_EQ(read.replay->result, recorded.state);
  EXPECT_EQ(read.replay->header.seed, 7u);

  const RunEnd replayed = Run("play", [&read](app::GameLaunch& launch) {
    launch.seed = read.replay->header.seed;
    launch.playLevel.level = read.replay->header.playLevel;
    launch.replay = read.replay;
  });
  EXPECT_EQ(replayed.state, recorded.state);
  EXPECT_EQ(replayed.code, 0);

  // A replay whose run goes elsewhere (here: another seed) says so in its exit code.
  const RunEnd astray = Run("astray", [&read](app::GameLaunch& launch) {
    launch.seed = 8;
    launch.replay = read.replay;
  });
  EXPECT_NE(astray.state, recorded.state);
  EXPECT_EQ(astray.code, 1);
}

}  // namespace
