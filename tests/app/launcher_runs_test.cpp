// The game on the real launcher and host, headless, as a player meets it: a start-up whose data does
// not load offers a retry that works once the file is mended, a run of a fixed number of frames ends
// as a quit does, and the toast, tips, money-text and reward-coin templates show on the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/game_launcher.h"
#include "build_settings.h"
#include "engine/core/node.h"
#include "engine/platform/app_host.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "framework/entity/entity_manager.h"
#include "framework/setting/setting_manager.h"
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/builtin_view_component.h"
#include "game/core/fsm_extension.h"
#include "game/core/gf.h"
#include "game/entities/entity_extension.h"
#include "game/procedures/menu_procedure.h"
#include "game/ui/ui_extension.h"

namespace {

// With this fixed step the frame counts below are game time: 30 frames are half a second, 120 are
// two seconds.
constexpr float kFrame = 1.0f / 60.0f;

// Every test gets its own copy of the assets, so one can damage a config file without touching the
// source tree or another test. The folder name joins the process id and the test name.
class LauncherRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("orerush_launcher_runs_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    // Creating the data folder also creates the root above it. That has to come before the copy,
    // which makes the assets folder itself but not its parents.
    std::filesystem::create_directories(DataDir());
    std::filesystem::copy(std::string(build_settings::kSourceDir) + "/assets", Assets(),
                          std::filesystem::copy_options::recursive);
    options_.headless = true;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::string DataDir() const { return (root_ / "data").string(); }
  std::string Assets() const { return (root_ / "assets").string(); }
  // The tests that step the host themselves leave the frame count at 0; the one that calls Run()
  // passes a number.
  app::GameLaunch Launch(int frames = 0) const {
    return {DataDir(), fw::ResourceMode::DevResources, Assets(), frames, ""};
  }
  static bool AtMenu() {
    return game::GF::Fsm &&
           dynamic_cast<game::MenuProcedure*>(game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm)) != nullptr;
  }
  static int RunUntil(eng::AppHost& host, app::GameLauncher& launcher, const std::function<bool()>& done, int limit) {
    // The condition is first looked at after a frame has run, so one that already holds gives 1,
    // never 0. Running out of frames gives -1.
    for (int i = 1; i <= limit; ++i) {
      host.RunFrames(1, kFrame, [&] { launcher.BetweenFrames(); });
      if (done()) return i;
    }
    return -1;
  }
  // The next frame as the host saves it.
  static std::shared_ptr<eng::Texture2D> Shot(eng::AppHost& host, app::GameLauncher& launcher,
                                              const std::string& path) {
    // The request is met by the frame run after it, and the callback then writes this local. It
    // must therefore be made before RunFrames, and a failed save comes back as null.
    bool saved = false;
    host.RequestScreenshot(path, [&saved](bool ok) { saved = ok; });
    host.RunFrames(1, kFrame, [&] { launcher.BetweenFrames(); });
    return saved ? eng::Texture2D::Load(path) : nullptr;
  }
  // Counts the pixels that match a colour test in a rectangle; x1 and y1 are exclusive, so 0, 0,
  // width, height covers the whole picture.
  static int Count(const eng::Texture2D& t, int x0, int y0, int x1, int y1,
                   const std::function<bool(int, int, int)>& f) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const eng::Color32 p = t.GetPixel(x, y);
        if (f(p.r, p.g, p.b)) ++n;
      }
    }
    return n;
  }

  std::filesystem::path root_;
  eng::HostOptions options_;
};

TEST_F(LauncherRuns, RetryAfterTheBrokenFileIsMendedReachesTheMenu) {
  const std::filesystem::path config = std::filesystem::path(Assets()) / "Config" / "GameConfig.txt";
  std::string good;
  {
    // Read in binary so that the later repair restores the file byte for byte. The block closes it
    // before the line is appended.
    std::ifstream in(config, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The temporary stream is closed at the end of this statement, so the broken line is on disk
  // before the launcher reads the file.
  std::ofstream(config, std::ios::binary | std::ios::app) << "\tBROKEN LINE WITHOUT FIELDS\n";

  eng::AppHost host(options_);
  ASSERT_TRUE(host.Start());
  {
    app::GameLauncher launcher(host, Launch());
    ASSERT_TRUE(launcher.Start());
    // The view is tested for null first, since this is asked from the first frame on and again
    // across restarts.
    auto tipsShown = [] { return game::GF::BuiltinView && game::GF::BuiltinView->tipsDialog->ActiveSelf(); };
    ASSERT_GT(RunUntil(host, launcher, tipsShown, 60), 0);
    EXPECT_FALSE(AtMenu());

    // A retry with the file still broken only brings the tips back.
    auto retry = [] {
      // Finds the button anew on each call, so the second retry presses the one of the current run
      // and not one from before the restart. The click event is invoked directly, without a
      // pointer.
      game::GF::BuiltinView->tipsDialog->Find("DialogBG/Buttons/YesButton")
          ->GetComponent<eng::Button>()
          ->OnClick()
          .Invoke();
    };
    retry();
    ASSERT_GT(RunUntil(host, launcher, tipsShown, 60), 0);
    EXPECT_EQ(launcher.Restarts(), 1);

    // Truncating first matters: the good text is shorter than the broken file, whose last line
    // would otherwise remain.
    std::ofstream(config, std::ios::binary | std::ios::trunc) << good;
    retry();
    ASSERT_GT(RunUntil(host, launcher, AtMenu, 120), 0);
    // The counter includes the failed retry, so the successful one makes it two.
    EXPECT_EQ(launcher.Restarts(), 2);
    EXPECT_FALSE(game::GF::BuiltinView->tipsDialog->ActiveSelf());
  }
  host.Shutdown();
}

TEST_F(LauncherRuns, AFramesRunEndsAsAQuitAndStoresTheExitTime) {
  eng::AppHost host(options_);
  ASSERT_TRUE(host.Start());
  {
    app::GameLauncher launcher(host, Launch(30));
    ASSERT_TRUE(launcher.Start());
    // Run() steps the frames itself and must return 0 after the 30 it was given.
    EXPECT_EQ(launcher.Run(), 0);
  }
  host.Shutdown();
  fw::SettingManager stored((std::filesystem::path(DataDir()) / "settings.db").string());
  // The empty default makes a key that was never stored fail the check.
  EXPECT_FALSE(stored.GetString("UserData.EXIT_TIME", "").empty());
}

TEST_F(LauncherRuns, TheEffectAndToastTemplatesShowInTheGame) {
  eng::AppHost host(options_);
  ASSERT_TRUE(host.Start());
  {
    app::GameLauncher launcher(host, Launch());
    ASSERT_TRUE(launcher.Start());
    ASSERT_GT(RunUntil(host, launcher, AtMenu, 120), 0);
    host.RunFrames(30, kFrame, [&] { launcher.BetweenFrames(); });  // the splash fades out
    // The menu's own texts would share the toast's band: the templates are looked at on the map alone.
    game::GF::BuiltinView->HideTips();
    game::GF::UI->CloseAllLoadedUIForms();
    host.RunFrames(2, kFrame, [&] { launcher.BetweenFrames(); });
    const std::string shots = root_.string() + "/";
    // The map has gold, white and dark pixels of its own, so each count below is compared with
    // this picture and not with zero.
    const auto before = Shot(host, launcher, shots + "templates_before.png");
    ASSERT_NE(before, nullptr);

    ASSERT_NE(game::GF::UI, nullptr);
    ASSERT_NE(game::GF::Entity, nullptr);
    game::UIExtension::ShowToast(*game::GF::UI, "Sold 12 ore for $36", 5.0f);
    game::EntityExtension::ShowPopText(*game::GF::Entity, eng::Vec3(0.0f, 1.0f, 0.0f), eng::Vec3(0.0f, 2.5f, 0.0f),
                                       "$36", 3.0f);
    // Coins in the UI's world space, scattering around a point left of the centre, on the way to the
    // top left.
    int coinsArrived = 0;
    game::UIExtension::ShowRewardEffect(
        *game::GF::UI, eng::Vec3(-1.5f, -2.0f, -950.0f), eng::Vec3(-3.0f, 6.0f, -950.0f), [&] { ++coinsArrived; }, 6);
    // 40 frames are two thirds of a second: the effects are under way, and the coins are still on
    // screen when the picture is taken.
    host.RunFrames(40, kFrame, [&] { launcher.BetweenFrames(); });
    const auto after = Shot(host, launcher, shots + "templates_after.png");
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->Width(), before->Width());
    const int w = after->Width(), h = after->Height();

    // The upper limits keep the tests apart: 255, 200, 50 counts as gold, while pure white fails
    // on both green and blue.
    auto gold = [](int r, int g, int b) { return r > 220 && g > 150 && g < 235 && b < 110; };
    auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
    auto dark = [](int r, int g, int b) { return r < 70 && g < 80 && b < 100; };
    // The toast: a dark panel with white letters 30 % up the screen (rows from the bottom).
    const int toastTop = static_cast<int>(h * 0.36f), toastBottom = static_cast<int>(h * 0.24f);
    // The margins are in pixels: the letters must add more than 300 white ones and the panel more
    // than 3000 dark ones.
    EXPECT_GT(Count(*after, 0, toastBottom, w, toastTop, white),
              Count(*before, 0, toastBottom, w, toastTop, white) + 300);
    EXPECT_GT(Count(*after, 0, toastBottom, w, toastTop, dark),
              Count(*before, 0, toastBottom, w, toastTop, dark) + 3000);
    // Gold on screen: the rising "$36" and the coins.
    EXPECT_GT(Count(*after, 0, 0, w, h, gold), Count(*before, 0, 0, w, h, gold) + 1500);

    host.RunFrames(120, kFrame, [&] { launcher.BetweenFrames(); });
    // The callback is expected once for the whole effect, not once for each coin.
    EXPECT_EQ(coinsArrived, 1);
    game::UIExtension::ShowTips(*game::GF::UI, "Heads up", "The tips template opens too.");
    host.RunFrames(40, kFrame, [&] { launcher.BetweenFrames(); });
    // The form is looked up by its asset name, which the extension derives from the view's id;
    // null means that it did not open.
    fw::UIForm* tips = game::GF::UI->GetUIForm(game::UIExtension::GetUIFormAssetName(game::UIViews::TipsDialog));
    ASSERT_NE(tips, nullptr);
    Shot(host, launcher, shots + "templates_tips.png");
    eng::Node* ok = tips->GetNode().Find("DialogBG/OkButton");
    ASSERT_NE(ok, nullptr);
    ok->GetComponent<eng::Button>()->OnClick().Invoke();
    host.RunFrames(30, kFrame, [&] { launcher.BetweenFrames(); });  // its close fade
    EXPECT_FALSE(game::UIExtension::HasUIForm(*game::GF::UI, game::UIViews::TipsDialog));
  }
  host.Shutdown();
}

}  // namespace
