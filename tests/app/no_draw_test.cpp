// The headless host with drawing off (--no-draw): the autopilot plays a whole level through the same
// input path, its taps land where a drawn frame puts the buttons, and the level ends as it does with
// drawing on; no camera is drawn the while.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/game_launcher.h"
#include "app/launch_options.h"
#include "app/player_io.h"
#include "build_settings.h"
#include "engine/core/world.h"
#include "engine/platform/app_host.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "support/temp_folder.h"

namespace {

// One autopilot run of a single level from a fresh data folder.
struct PlayedRun {
  bool completed = false;
  int levelsPlayed = 0;
  std::string line;                    // "level N: won|lost in T s, money M"
  std::optional<eng::Vec2> upgradeAt;  // the HUD's upgrade button on screen, first seen in play
  int camerasDrawn = 0;                // of all frames
};

class NoDraw : public ::testing::Test {
 protected:
  PlayedRun Play(bool draw, const std::string& folder) {
    PlayedRun run;
    testing_support::TempFolder data(folder);
    eng::HostOptions options;
    options.headless = true;
    // Small frames: the drawn run's pictures are not looked at, only the game's state.
    options.width = 135;
    options.height = 240;
    options.targetFrameRate = 0;
    options.draw = draw;
    eng::AppHost host(options);
    EXPECT_TRUE(host.Start());
    if (!host.IsStarted()) return run;
    {
      app::GameLaunch launch{data.Root(), fw::ResourceMode::DevResources,
                             std::string(build_settings::kSourceDir) + "/assets", 0, ""};
      launch.autopilot = {true, 1};
      launch.virtualClock = true;
      app::GameLauncher launcher(host, launch);
      EXPECT_TRUE(launcher.Start());
      constexpr float kFrame = 1.0f / 60.0f;
      for (int frame = 0; frame < 60 * 600 && launcher.GetAutopilot() && !launcher.GetAutopilot()->Completed() &&
                          !launcher.GetAutopilot()->GaveUp();
           ++frame) {
        host.RunFrames(1, kFrame, [&] { launcher.BetweenFrames(); });
        if (const eng::RenderSystem* render = eng::RenderSystem::Find(host.GetWorld())) {
          run.camerasDrawn += render->Stats().cameras;
        }
        if (!run.upgradeAt) run.upgradeAt = UpgradeButtonOnScreen(host.GetWorld());
      }
      if (const app::Autopilot* pilot = launcher.GetAutopilot()) {
        run.completed = pilot->Completed();
        run.levelsPlayed = pilot->LevelsPlayed();
        run.line = pilot->LastLine();
      }
    }
    host.Shutdown();
    return run;
  }

  // Where the autopilot taps the upgrade button: through the UI camera, from the button's world corners.
  static std::optional<eng::Vec2> UpgradeButtonOnScreen(const eng::World& world) {
    for (size_t r = 0; r < world.RootCount(); ++r) {
      for (eng::Button* b : world.Root(r)->GetComponentsInChildren<eng::Button>()) {
        eng::Vec2 at;
        if (b->GetNode().CompareTag("Upgrade") && b->IsActiveAndEnabled() && app::ScreenPointOf(b->GetNode(), at)) {
          return at;
        }
      }
    }
    return std::nullopt;
  }
};

TEST_F(NoDraw, TheAutopilotPlaysALevelToItsEndAsWithDrawingOn) {
  const PlayedRun drawn = Play(true, "_drawn");
  const PlayedRun undrawn = Play(false, "_undrawn");
  std::printf("drawing on:  %s\ndrawing off: %s\n", drawn.line.c_str(), undrawn.line.c_str());
  ASSERT_TRUE(drawn.completed) << drawn.line;
  ASSERT_TRUE(undrawn.completed) << "with drawing off the level did not end: " << undrawn.line;
  EXPECT_EQ(undrawn.levelsPlayed, 1);
  EXPECT_GT(drawn.camerasDrawn, 0);
  EXPECT_EQ(undrawn.camerasDrawn, 0) << "a camera was drawn with drawing off";
  // The taps go where a drawn frame shows the button.
  ASSERT_TRUE(drawn.upgradeAt && undrawn.upgradeAt);
  EXPECT_NEAR(undrawn.upgradeAt->x, drawn.upgradeAt->x, 0.5f);
  EXPECT_NEAR(undrawn.upgradeAt->y, drawn.upgradeAt->y, 0.5f);
  // The same level, played to the same end. Its time and money are not compared: stones and ore
  // draw their pieces and bounces from unseeded random engines, so two drawn runs differ as much.
  const auto outcome = [](const std::string& line) { return line.substr(0, line.find(" in ")); };
  EXPECT_EQ(outcome(undrawn.line), outcome(drawn.line));
}

TEST(NoDrawOption, GoesWithHeadlessAndSavesNoPicture) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  };
  const Case cases[] = {
      {{"--headless", "--no-draw", "--autopilot", "--levels", "3"}, true},
      {{"--headless", "--no-draw", "--frames", "100"}, true},
      {{"--no-draw"}, false},
      {{"--headless", "--no-draw", "--frames", "10", "--screenshot", "a.png"}, false},
  };
  for (const Case& c : cases) {
    const app::ParseResult r = app::ParseLaunchOptions(c.args);
    EXPECT_EQ(r.error.empty(), c.ok) << r.error;
    if (c.ok) {
      EXPECT_TRUE(r.options.noDraw);
    }
  }
  EXPECT_FALSE(app::ParseLaunchOptions({"--headless"}).options.noDraw);
}

}  // namespace
