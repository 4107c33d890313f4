// The whole start-up on the real host, headless: from the start scene through the procedures to the
// menu with the game scene loaded and the music playing; then a framework restart and a clean quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_launcher.h"
#include "build_settings.h"
#include "engine/platform/app_host.h"
#include "framework/scene/scene_manager.h"
#include "framework/setting/setting_manager.h"
#include "game/core/builtin_view_component.h"
#include "game/core/fsm_extension.h"
#include "game/core/gf.h"
#include "game/procedures/menu_procedure.h"

namespace {

// Both tests run in one process and so use the same folder name, which holds only the process id.
// SetUp and TearDown therefore each delete the folder, and no test starts with settings or
// analytics left by the one before.
class GameStart : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = std::filesystem::temp_directory_path() / ("orerush_game_start_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir_); }

  // Frames until the menu procedure runs, at most `limit`.
  static int FramesToMenu(eng::AppHost& host, app::GameLauncher& launcher, int limit) {
    // Counting starts at 1, so success is always positive and the callers' "greater than 0" check
    // tells it from the -1 of a run that used up its limit.
    for (int i = 1; i <= limit; ++i) {
      host.RunFrames(1, 1.0f / 60.0f, [&] { launcher.BetweenFrames(); });
      // The Fsm pointer is tested first because it may be null while the framework is starting or
      // restarting. The cast gives null for any procedure but the menu's.
      if (game::GF::Fsm &&
          dynamic_cast<game::MenuProcedure*>(game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm))) {
        return i;
      }
    }
    return -1;
  }

  std::filesystem::path dataDir_;
};

TEST_F(GameStart, ReachesTheMenuRestartsAndQuitsSavingTheExitTime) {
  eng::HostOptions options;
  options.headless = true;
  eng::AppHost host(options);
  ASSERT_TRUE(host.Start());
  {
    // The inner block destroys the launcher before the host it refers to is shut down.
    app::GameLauncher launcher(host, {dataDir_.string(), fw::ResourceMode::DevResources,
                                      std::string(build_settings::kSourceDir) + "/assets", 0, ""});
    ASSERT_TRUE(launcher.Start());
    ASSERT_GT(FramesToMenu(host, launcher, 120), 0);
    ASSERT_NE(game::GF::Scene, nullptr);
    EXPECT_TRUE(game::GF::Scene->SceneIsLoaded("Assets/MainGame/Scene/Game.scene"));
    ASSERT_NE(game::GF::BuiltinView, nullptr);
    EXPECT_FALSE(game::GF::BuiltinView->tipsDialog->ActiveSelf());  // nothing failed
    // The music file is read and started over the next frames.
    host.RunFrames(5, 1.0f / 60.0f, [&] { launcher.BetweenFrames(); });
    EXPECT_EQ(host.GetAudio().PlayingCount("Music"), 1);

    // The restart is expected within the single frame that follows, and the whole way to the menu
    // is then run again.
    game::GF::Shutdown(1);
    host.RunFrames(1, 1.0f / 60.0f, [&] { launcher.BetweenFrames(); });
    EXPECT_EQ(launcher.Restarts(), 1);
    ASSERT_GT(FramesToMenu(host, launcher, 120), 0);
    host.RunFrames(5, 1.0f / 60.0f, [&] { launcher.BetweenFrames(); });
    // Exactly one: music left over from before the restart would make it two.
    EXPECT_EQ(host.GetAudio().PlayingCount("Music"), 1);

    host.RequestQuit();
    EXPECT_EQ(host.RunFrames(1, 1.0f / 60.0f, [&] { launcher.BetweenFrames(); }), 0);
  }
  host.Shutdown();
  // The settings are opened only after the launcher and host are done, so the check reads what
  // really reached the disk.
  fw::SettingManager stored((dataDir_ / "settings.db").string());
  EXPECT_FALSE(stored.GetString("UserData.EXIT_TIME").empty());
}

TEST_F(GameStart, PackagedStartReachesTheMenuAndReportsTheLaunch) {
  eng::HostOptions options;
  options.headless = true;
  eng::AppHost host(options);
  ASSERT_TRUE(host.Start());
  {
    // Here the resources come from the built packs instead of the asset folder.
    app::GameLauncher launcher(host, {dataDir_.string(), fw::ResourceMode::Package, build_settings::kPacksDir, 0, ""});
    ASSERT_TRUE(launcher.Start());
    ASSERT_GT(FramesToMenu(host, launcher, 120), 0);
    EXPECT_TRUE(game::GF::Scene->SceneIsLoaded("Assets/MainGame/Scene/Game.scene"));
    host.RunFrames(5, 1.0f / 60.0f, [&] { launcher.BetweenFrames(); });
    EXPECT_EQ(host.GetAudio().PlayingCount("Music"), 1);
  }
  host.Shutdown();
  std::ifstream analytics(dataDir_ / "analytics.jsonl");
  std::stringstream lines;
  lines << analytics.rdbuf();
  // This is a plain text search, so it depends on the event being written without a space after
  // the colon.
  EXPECT_NE(lines.str().find("\"name\":\"LaunchGame\""), std::string::npos) << lines.str();
}

}  // namespace
