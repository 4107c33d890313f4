// The whole game as a player meets it, headless on the real host with the build's packs and a fresh
// data folder: the menu over the first level, the autopilot winning it through the player's own input,
// the result screen and its claim, the menu of the next level, the money and the analytics stored;
// a later run losing that level and retrying it; and the dialogs over a running level: they pause it,
// the Escape key closes them one at a time, and the sound switched off stays off after a restart.
// Set ORE_TEST_SHOTS to a folder to keep the screenshots.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/game_launcher.h"
#include "app/player_io.h"
#include "build_settings.h"
#include "engine/core/node.h"
#include "engine/platform/app_host.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "flow_game.h"
#include "framework/base/base_component.h"
#include "framework/setting/setting_manager.h"
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_form_logic.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/fsm_extension.h"
#include "game/core/gf.h"
#include "game/data/level_table.h"
#include "game/procedures/game_over_procedure.h"
#include "game/procedures/game_procedure.h"
#include "game/procedures/menu_procedure.h"
#include "game/progress/user_data_component.h"
#include "game/ui/game_over_ui_form.h"
#include "game/ui/menu_ui_form.h"
#include "game/ui/setting_dialog.h"
#include "game/ui/ui_extension.h"
#include "game/ui/ui_views.h"
#include "game/world/level_entity.h"
#include "support/temp_folder.h"

namespace {

// Runs the real host and launcher one fixed 1/60 s frame at a time and judges the game by its
// current procedure, its open UI forms, its stored settings and its analytics log. Input is pushed
// into the event queue and takes effect when a frame runs, so a tap or key press is followed by
// frames, and slower changes are polled with RunUntil up to a frame limit. Each run lives in its
// own block, so its launcher and host are gone before the next run, or a direct read of the
// settings, uses the same data folder.
constexpr float kFrame = 1.0f / 60.0f;

using flow_test::Current;
using flow_test::LevelEvents;
using flow_test::TaggedButton;

// Thresholds are loose enough for shading and antialiasing: (240, 180, 40) counts as gold, while
// white fails on its blue of 255.
bool IsGold(const eng::Color32& p) { return p.r > 200 && p.g > 140 && p.g < 215 && p.b < 90; }
// The lower bound on blue shuts out a pure (0, 255, 0), and the upper bounds on red and blue shut
// out white and pale greys; (70, 190, 90) passes.
bool IsGreen(const eng::Color32& p) { return p.r < 110 && p.g > 150 && p.b > 50 && p.b < 130; }

// Holds just the data folder and the host options. Hosts and launchers are locals of the tests,
// which lets one test start the game twice over the same stored data; that is why the helpers take
// both as arguments.
class WholeGame : public ::testing::Test {
 protected:
  // The square sizes and pixel counts checked on the screenshots are absolute numbers that go with
  // this 360 by 640 window; a change of size means choosing them again.
  void SetUp() override {
    options_.headless = true;
    options_.width = 360;
    options_.height = 640;
    options_.targetFrameRate = 0;
  }

  // Each launch of a test gets the same data root, which is how money, level and the sound switch
  // carry over to the next run. The 0 beside the autopilot flag sets no limit on the levels it
  // plays.
  app::GameLaunch Launch(bool autopilot = false) const {
    app::GameLaunch launch{data_.Root(), fw::ResourceMode::Package, build_settings::kPacksDir, 0, ""};
    launch.autopilot = {autopilot, 0};
    launch.virtualClock = true;
    return launch;
  }

  // The launcher's BetweenFrames is where the autopilot gets its turn. Frames run through this
  // helper let it act; a bare RunFrames without the callback advances the game but keeps the
  // autopilot idle.
  static void Step(eng::AppHost& host, app::GameLauncher& launcher, int frames = 1) {
    host.RunFrames(frames, kFrame, [&] { launcher.BetweenFrames(); });
  }
  // Frames until `done` holds: its frame count, or -1 after `limit` (or a quit).
  static int RunUntil(eng::AppHost& host, app::GameLauncher& launcher, const std::function<bool()>& done, int limit) {
    // The condition is tested after a frame, not before the first, so success is at least 1 and
    // callers check for a result above 0. A limit of 1200 frames is 20 s of game time.
    for (int i = 1; i <= limit; ++i) {
      // RunFrames returns how many frames it ran; anything but 1 here means the host is quitting,
      // so waiting longer is pointless.
      if (host.RunFrames(1, kFrame, [&] { launcher.BetweenFrames(); }) != 1) return -1;
      if (done()) return i;
    }
    return -1;
  }
  // A click (down on one frame, up on the next) through the host's event queue.
  static void Tap(eng::AppHost& host, app::GameLauncher& launcher, const eng::Vec2& screen) {
    // Press and release get a frame each, so the UI sees the button held before it is let go.
    // Several callers check for the new procedure straight after, so the switch has to happen
    // within these two frames.
    app::PushMouseButton(host, screen, true);
    Step(host, launcher);
    app::PushMouseButton(host, screen, false);
    Step(host, launcher);
  }
  // The node's screen point is taken at the moment of the tap, so callers first let fades run out.
  // A failed ASSERT leaves only this helper: the test is marked as failed, but the caller carries
  // on.
  static void TapNode(eng::AppHost& host, app::GameLauncher& launcher, const eng::Node& node) {
    eng::Vec2 at;
    ASSERT_TRUE(app::ScreenPointOf(node, at)) << node.Name();
    Tap(host, launcher, at);
  }
  // Escape down on one frame and up on the next, as the keyboard sends it.
  static void PressEscape(eng::AppHost& host, app::GameLauncher& launcher) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
      e.key.keysym.sym = SDLK_ESCAPE;
      SDL_PushEvent(&e);
      Step(host, launcher);
    }
  }
  // The next frame as the host saves it: under ORE_TEST_SHOTS when set, else in the data folder.
  std::shared_ptr<eng::Texture2D> Shot(eng::AppHost& host, const std::string& name,
                                       const std::function<void()>& betweenFrames = {}) const {
    const char* folder = std::getenv("ORE_TEST_SHOTS");
    if (folder) std::filesystem::create_directories(folder);
    const std::string path = folder ? std::string(folder) + "/" + name + ".png" : data_.PathOf(name + ".png");
    // The flag turns true only when the host reports the file written during the single frame
    // below; otherwise the caller gets nullptr, which the tests assert against.
    bool saved = false;
    host.RequestScreenshot(path, [&saved](bool ok) { saved = ok; });
    // With the default empty callback the launcher gets no turn in this frame, so taking a picture
    // of the menu cannot let the autopilot tap it away.
    host.RunFrames(1, kFrame, betweenFrames);
    return saved ? eng::Texture2D::Load(path) : nullptr;
  }
  // Pixels of a shot in a square of `half` pixels around a node's centre that satisfy `pred`.
  static int CountAround(const eng::Texture2D& shot, const eng::Node& node, int half,
                         const std::function<bool(const eng::Color32&)>& pred) {
    eng::Vec2 at;
    // A node without a screen point gives -1, which fails any minimum count instead of passing for
    // an empty square.
    if (!app::ScreenPointOf(node, at)) return -1;
    int n = 0;
    // Both ends are included, so `half` 12 covers 25 by 25 = 625 pixels. The row goes to GetPixel
    // unflipped: screen points and shots count y from the same edge.
    for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y) {
      for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x) {
        // A square reaching over the shot's edge is clipped; the pixels outside count as not
        // matching.
        if (x >= 0 && y >= 0 && x < shot.Width() && y < shot.Height() && pred(shot.GetPixel(x, y))) ++n;
      }
    }
    return n;
  }
  // Runs to the menu with the level standing and the tap offered on the open middle of the map.
  static void ToTap(eng::AppHost& host, app::GameLauncher& launcher, eng::Vec2& openMap) {
    // The point is written before the wait, so the caller has it even when the menu is late. For a
    // 360 by 640 drawable it is (180, 320).
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(host.Window(), &w, &h);
    openMap = {0.5f * static_cast<float>(w), 0.5f * static_cast<float>(h)};
    const eng::Vec2 middle = openMap;
    // Waiting for the tap is not enough: while any UI still covers the middle, a tap there would
    // go to that UI and not to the map.
    ASSERT_GT(RunUntil(
                  host, launcher,
                  [&] {
                    auto* menu = Current<game::MenuProcedure>();
                    return menu && menu->IsWaitingForTap() && !game::GF::IsPointerOverUIObject(middle);
                  },
                  1200),
              0);
  }
  // Null while another procedure runs, before the form is open, or when its logic is of another
  // type, so it can be polled from the first frame on.
  static game::MenuUIForm* MenuForm() {
    auto* menu = Current<game::MenuProcedure>();
    fw::UIForm* form = menu && game::GF::UI ? game::GF::UI->GetUIForm(menu->MenuViewId()) : nullptr;
    return form ? dynamic_cast<game::MenuUIForm*>(form->Logic()) : nullptr;
  }
  static fw::UIForm* TopForm() {
    return game::GF::UI ? game::GF::UI->GetUIForm(game::UIExtension::GetTopUIFormId(*game::GF::UI)) : nullptr;
  }

  // googletest builds a new fixture for each test, so each starts with an empty folder, while the
  // runs inside one test share it.
  testing_support::TempFolder data_;
  eng::HostOptions options_;
};

TEST_F(WholeGame, TheAutopilotWinsTheFirstLevelClaimsAndAReplayOfTheSecondLosesAndRetries) {
  // Set on the result screen and used after that host is gone, as the base for the stored money
  // and for the balance of the second run.
  int moneyBeforeClaim = -1;
  {
    // The launcher is declared after the host it refers to, so it is destroyed first at the end of
    // the block.
    eng::AppHost host(options_);
    ASSERT_TRUE(host.Start());
    // No level count: the autopilot is let go of at the next menu, which is looked at before it plays on.
    app::GameLauncher launcher(host, Launch(true));
    ASSERT_TRUE(launcher.Start());

    // The menu over level 1, looked at before the autopilot gets its tap in: its frames run without it.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(host.Window(), &w, &h);
    const eng::Vec2 middle(0.5f * static_cast<float>(w), 0.5f * static_cast<float>(h));
    // Asks for more than ToTap does: the level entity and the menu form must exist too, because
    // the checks that follow dereference both at once.
    const auto atMenu = [&] {
      auto* menu = Current<game::MenuProcedure>();
      return menu && menu->IsWaitingForTap() && menu->LvEntity() && MenuForm() &&
             !game::GF::IsPointerOverUIObject(middle);
    };
    // These frames run without BetweenFrames, unlike RunUntil's, which holds the autopilot back.
    // After 1200 frames the loop gives up and the assertion below reports it.
    int frames = 0;
    while (!atMenu() && frames++ < 1200) host.RunFrames(1, kFrame);
    ASSERT_TRUE(atMenu()) << "the menu offers the first level";
    host.RunFrames(30, kFrame);  // the splash and the menu's fade are gone
    ASSERT_EQ(Current<game::MenuProcedure>()->LvEntity()->LevelData()->Id(), 1);
    game::MenuUIForm* menuForm = MenuForm();
    ASSERT_NE(menuForm, nullptr);
    ASSERT_NE(menuForm->curLvNumText.Get(), nullptr);
    EXPECT_EQ(menuForm->curLvNumText->GetText(), "1");
    ASSERT_NE(menuForm->moneyText.Get(), nullptr);
    EXPECT_EQ(menuForm->moneyText->GetText(), std::to_string(game::GF::UserData->MONEY()));
    const auto menu = Shot(host, "whole_game_menu");
    ASSERT_NE(menu, nullptr);
    eng::Node* coin = menuForm->GetNode().Find("TopBar/MoneyPill/CoinIcon");
    eng::Node* badge = menuForm->GetNode().Find("TopBar/LevelBar/Current");
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(badge, nullptr);
    // 150 of the 625 pixels, about a quarter: enough to prove the coin is drawn, with room for its
    // rim, its shading and the pill behind it.
    EXPECT_GT(CountAround(*menu, *coin, 12, IsGold), 150) << "the gold coin of the money";
    EXPECT_GT(CountAround(*menu, *badge, 14, IsGreen), 200) << "the green badge of the current level";
    // The level behind: the open map below the badge is drawn, not one flat colour.
    {
      // On a 360 by 640 shot this is x 90 to 270 and y 192 to 320. Every fourth pixel each way
      // gives 45 by 32 = 1440 samples, of which more than 50 must differ from the first.
      const int x0 = menu->Width() / 4, x1 = menu->Width() * 3 / 4, y0 = menu->Height() * 3 / 10,
                y1 = menu->Height() / 2;
      const eng::Color32 first = menu->GetPixel(x0, y0);
      int differing = 0;
      for (int y = y0; y < y1; y += 4) {
        for (int x = x0; x < x1; x += 4) {
          const eng::Color32 p = menu->GetPixel(x, y);
          // The differences of the three channels are added up: 15 in each makes 45 and counts, 13
          // in each makes 39 and does not.
          if (std::abs(p.r - first.r) + std::abs(p.g - first.g) + std::abs(p.b - first.b) > 40) ++differing;
        }
      }
      EXPECT_GT(differing, 50) << "the map behind the menu";
    }

    // The autopilot taps the map and plays; the result screen is looked at before its claim lands.
    game::GameOverUIForm* overForm = nullptr;
    // RunUntil calls BetweenFrames again, so from here the autopilot plays. The limit of 28800
    // frames is 8 minutes of game time.
    ASSERT_GT(RunUntil(
                  host, launcher,
                  [&] {
                    auto* procedure = Current<game::GameOverProcedure>();
                    fw::UIForm* form =
                        procedure && game::GF::UI ? game::GF::UI->GetUIForm(procedure->GameOverViewId()) : nullptr;
                    // Looked up afresh each frame, so when the wait ends the outer pointer refers
                    // to the form whose claim button was just found ready.
                    overForm = form ? dynamic_cast<game::GameOverUIForm*>(form->Logic()) : nullptr;
                    eng::Node* claim = overForm ? TaggedButton(overForm->GetNode(), "CLAIM") : nullptr;
                    return claim && claim->GetComponent<eng::Button>()->IsInteractable();
                  },
                  60 * 60 * 8),
              0)
        << "level 1 ends with the result screen";
    ASSERT_TRUE(overForm->IsWin()) << "the autopilot wins level 1";
    EXPECT_FALSE(overForm->IsClaimed());
    // Read before the claim is credited; the win alone has already raised the level, but the
    // reward must not be in this amount yet.
    moneyBeforeClaim = game::GF::UserData->MONEY();
    EXPECT_EQ(game::GF::UserData->GAME_LEVEL(), 2) << "the win moves the game on";
    // This shot does give the launcher its turn, so the autopilot goes on towards the claim. The
    // panels are read afterwards, which needs the form to be still open one frame later.
    const auto over = Shot(host, "whole_game_won", [&] { launcher.BetweenFrames(); });
    ASSERT_NE(over, nullptr);
    // Index 0 is the loss panel and 1 the win panel; exactly one of them may show.
    ASSERT_EQ(overForm->panels.size(), 2u);
    ASSERT_NE(overForm->panels[1].Get(), nullptr);
    EXPECT_TRUE(overForm->panels[1]->ActiveInHierarchy());
    EXPECT_FALSE(overForm->panels[0]->ActiveInHierarchy());
    eng::Node* ribbon = overForm->panels[1]->Find("Ribbon");
    ASSERT_NE(ribbon, nullptr);
    // `half` 25 covers 51 by 51 = 2601 pixels, so 800 is a little under a third.
    EXPECT_GT(CountAround(*over, *ribbon, 25, IsGreen), 800) << "the green ribbon of the win panel";
    eng::Node* rewardCoin = overForm->GetNode().Find("Reward/CoinIcon");
    ASSERT_NE(rewardCoin, nullptr);
    EXPECT_GT(CountAround(*over, *rewardCoin, 12, IsGold), 150) << "the reward's coin";
    ASSERT_NE(overForm->rewardNumText.Get(), nullptr);
    // The reward is written out here and in the later balances as 10, while the claim check uses
    // kRewardNum; a new reward means changing both.
    EXPECT_EQ(overForm->rewardNumText->GetText(), "+10");

    // The claim credits, then the menu of level 2 opens.
    int claimedMoney = -1;
    ASSERT_GT(RunUntil(
                  host, launcher,
                  [&] {
                    // Overwritten each frame while the result screen's procedure is current, so it
                    // ends as the last balance before the menu. That proves the credit came before
                    // the switch, not with it.
                    if (Current<game::GameOverProcedure>()) claimedMoney = game::GF::UserData->MONEY();
                    return Current<game::MenuProcedure>() != nullptr;
                  },
                  60 * 10),
              0);
    EXPECT_EQ(claimedMoney, moneyBeforeClaim + game::GameOverUIForm::kRewardNum);
    ASSERT_NE(launcher.GetAutopilot(), nullptr);
    EXPECT_FALSE(launcher.GetAutopilot()->GaveUp());
    EXPECT_EQ(launcher.GetAutopilot()->LevelsPlayed(), 1);
    // rfind with position 0 can match only at the very start, so this tests that the line begins
    // with the text, whatever follows it.
    EXPECT_EQ(launcher.GetAutopilot()->LastLine().rfind("level 1: won", 0), 0u) << launcher.GetAutopilot()->LastLine();
    frames = 0;
    while (!atMenu() && frames++ < 600) host.RunFrames(1, kFrame);
    ASSERT_TRUE(atMenu()) << "the menu offers the next level";
    EXPECT_EQ(Current<game::MenuProcedure>()->LvEntity()->LevelData()->Id(), 2);
    EXPECT_EQ(MenuForm()->curLvNumText->GetText(), "2");
    EXPECT_EQ(MenuForm()->moneyText->GetText(), std::to_string(moneyBeforeClaim + 10));
    host.RunFrames(30, kFrame);
    EXPECT_NE(Shot(host, "whole_game_menu_next"), nullptr);
    host.RequestQuit();
    // After a quit request no frame runs and the count is 0, the case RunUntil turns into -1.
    EXPECT_EQ(host.RunFrames(1, kFrame, [&] { launcher.BetweenFrames(); }), 0);
  }
  {
    // Opened only once the host and launcher are destroyed, and closed again before the second
    // run. The default of -1 tells a missing key from a stored value.
    fw::SettingManager stored(data_.PathOf("settings.db"));
    EXPECT_EQ(stored.GetInt("UserData.MONEY", -1), moneyBeforeClaim + 10) << "the claim is stored";
    EXPECT_EQ(stored.GetInt("UserData.GAME_LEVEL", -1), 2);
  }
  const std::string firstRun = data_.Read("analytics.jsonl");
  EXPECT_NE(firstRun.find("\"name\":\"LaunchGame\""), std::string::npos) << firstRun;
  EXPECT_EQ(LevelEvents(firstRun), (std::vector<std::string>{"start:1", "firstStart:1", "finish:1", "firstFinish:1"}));

  // The next run starts level 2 from its menu, loses it, and plays it again as a retry.
  {
    eng::AppHost host(options_);
    ASSERT_TRUE(host.Start());
    app::GameLauncher launcher(host, Launch());
    ASSERT_TRUE(launcher.Start());
    eng::Vec2 openMap;
    ToTap(host, launcher, openMap);
    ASSERT_EQ(Current<game::MenuProcedure>()->LvEntity()->LevelData()->Id(), 2) << "the stored level comes back";
    // No autopilot in this run: the test's own tap starts the level.
    Tap(host, launcher, openMap);
    ASSERT_NE(Current<game::GameProcedure>(), nullptr);
    // The procedure is current before its HUD exists, so the form is waited for. The lambda
    // dereferences the procedure unchecked, relying on the assertion just above.
    ASSERT_GT(RunUntil(
                  host, launcher, [] { return Current<game::GameProcedure>()->GameUI() != nullptr; }, 300),
              0);
    game::LevelEntity* level = Current<game::GameProcedure>()->Level();
    ASSERT_NE(level, nullptr);
    // Ends the level as a loss directly, without playing it. The procedure must change within this
    // call, as no frame runs before the next check.
    level->OnGameOver(false);
    ASSERT_NE(Current<game::GameOverProcedure>(), nullptr);
    game::GameOverUIForm* overForm = nullptr;
    ASSERT_GT(RunUntil(
                  host, launcher,
                  [&] {
                    fw::UIForm* form = game::GF::UI->GetUIForm(Current<game::GameOverProcedure>()->GameOverViewId());
                    overForm = form ? dynamic_cast<game::GameOverUIForm*>(form->Logic()) : nullptr;
                    return overForm &&
                           TaggedButton(overForm->GetNode(), "RETRY")->GetComponent<eng::Button>()->IsInteractable();
                  },
                  300),
              0);
    EXPECT_FALSE(overForm->IsWin());
    EXPECT_TRUE(overForm->panels[0]->ActiveInHierarchy()) << "the loss panel";
    TapNode(host, launcher, *TaggedButton(overForm->GetNode(), "RETRY"));
    ASSERT_GT(RunUntil(
                  host, launcher, [] { return Current<game::MenuProcedure>() != nullptr; }, 120),
              0);
    EXPECT_EQ(game::GF::UserData->MONEY(), moneyBeforeClaim + 10) << "a retry claims nothing";
    ToTap(host, launcher, openMap);
    EXPECT_EQ(Current<game::MenuProcedure>()->LvEntity()->LevelData()->Id(), 2) << "the lost level again";
    Tap(host, launcher, openMap);
    ASSERT_NE(Current<game::GameProcedure>(), nullptr);
  }
  // The log covers both runs. The retry adds a plain start:2 without a second firstStart:2,
  // because the loss already counted as an attempt; leaving the block in mid-level adds no result.
  EXPECT_EQ(LevelEvents(data_.Read("analytics.jsonl")),
            (std::vector<std::string>{"start:1", "firstStart:1", "finish:1", "firstFinish:1", "start:2", "firstStart:2",
                                      "fail:2", "start:2"}));
}

TEST_F(WholeGame, DialogsOverTheHudPauseTheLevelCloseOnEscapeOneAtATimeAndTheMuteSurvivesARestart) {
  {
    eng::AppHost host(options_);
    ASSERT_TRUE(host.Start());
    app::GameLauncher launcher(host, Launch());
    ASSERT_TRUE(launcher.Start());
    eng::Vec2 openMap;
    ToTap(host, launcher, openMap);
    Tap(host, launcher, openMap);
    ASSERT_NE(Current<game::GameProcedure>(), nullptr);
    ASSERT_GT(RunUntil(
                  host, launcher, [] { return Current<game::GameProcedure>()->GameUI() != nullptr; }, 300),
              0);
    Step(host, launcher, 40);  // the HUD's fade
    fw::UIFormLogic* hud = Current<game::GameProcedure>()->GameUI();
    // The HUD is the top form at this point. Its id is kept to show later that it is on top again
    // and that Escape leaves it open.
    const int hudId = game::UIExtension::GetTopUIFormId(*game::GF::UI);
    ASSERT_EQ(TopForm()->Logic(), hud);
    ASSERT_NE(game::GF::Base, nullptr);
    EXPECT_FLOAT_EQ(game::GF::Base->GameSpeed(), 1.0f);
    EXPECT_FALSE(host.GetAudio().GroupMute("Sound"));

    eng::Node* setting = TaggedButton(hud->GetNode(), "SETTING");
    ASSERT_NE(setting, nullptr);
    TapNode(host, launcher, *setting);
    ASSERT_GT(
        RunUntil(
            host, launcher, [] { return TopForm() && dynamic_cast<game::SettingDialog*>(TopForm()->Logic()); }, 30),
        0)
        << "the HUD's settings button opens the settings";
    // The cast needs no check: the wait ended because a dynamic_cast of this same top form
    // succeeded.
    auto* settings = static_cast<game::SettingDialog*>(TopForm()->Logic());
    // Kept because the id can still be asked about once the dialog is closed, when the pointer may
    // no longer be used.
    const int settingsId = settings->SerialId();
    Step(host, launcher, 40);  // its fade
    EXPECT_FLOAT_EQ(game::GF::Base->GameSpeed(), 0.0f) << "the level stands while a dialog covers the HUD";

    // Opened by a direct call to put a second dialog over the settings. The id comes back before
    // the form is there, hence the wait on HasUIForm.
    const int tips = game::UIExtension::ShowDialog(*game::GF::UI, game::UIViews::TipsDialog);
    ASSERT_GE(tips, 0);
    ASSERT_GT(RunUntil(
                  host, launcher, [&] { return game::GF::UI->HasUIForm(tips); }, 60),
              0);
    Step(host, launcher, 40);
    PressEscape(host, launcher);
    Step(host, launcher, 30);  // the close fade
    EXPECT_FALSE(game::GF::UI->HasUIForm(tips)) << "Escape closes the top dialog";
    EXPECT_TRUE(game::GF::UI->HasUIForm(settingsId)) << "and only that one";
    // Closing one of two dialogs must not resume the level; the speed returns to 1 only when the
    // HUD is on top again.
    EXPECT_FLOAT_EQ(game::GF::Base->GameSpeed(), 0.0f) << "the settings still cover the HUD";

    ASSERT_FALSE(settings->settingTgs.empty());
    eng::Toggle* sound = settings->settingTgs[0].Get();
    ASSERT_NE(sound, nullptr);
    // The tap flips the switch, so it must start on, as it does with fresh data. This one switch
    // mutes both the sound and the music group.
    ASSERT_TRUE(sound->IsOn());
    TapNode(host, launcher, sound->GetNode());
    EXPECT_FALSE(sound->IsOn()) << "a tap switches the sound off";
    EXPECT_TRUE(host.GetAudio().GroupMute("Sound"));
    EXPECT_TRUE(host.GetAudio().GroupMute("Music"));

    PressEscape(host, launcher);
    Step(host, launcher, 30);
    EXPECT_FALSE(game::GF::UI->HasUIForm(settingsId));
    EXPECT_EQ(game::UIExtension::GetTopUIFormId(*game::GF::UI), hudId);
    EXPECT_FLOAT_EQ(game::GF::Base->GameSpeed(), 1.0f) << "the level goes on with the HUD on top";
    PressEscape(host, launcher);
    Step(host, launcher, 10);
    EXPECT_TRUE(game::GF::UI->HasUIForm(hudId)) << "Escape never closes the HUD";
    EXPECT_NE(Current<game::GameProcedure>(), nullptr);

    // Home from the settings abandons the level without a result; the next tap starts it again.
    TapNode(host, launcher, *setting);
    ASSERT_GT(
        RunUntil(
            host, launcher, [] { return TopForm() && dynamic_cast<game::SettingDialog*>(TopForm()->Logic()); }, 30),
        0);
    Step(host, launcher, 40);
    eng::Node* home = TaggedButton(TopForm()->GetNode(), "HOME");
    ASSERT_NE(home, nullptr);
    TapNode(host, launcher, *home);
    ASSERT_GT(RunUntil(
                  host, launcher, [] { return Current<game::MenuProcedure>() != nullptr; }, 30),
              0)
        << "home leads to the menu";
    EXPECT_EQ(game::GF::UserData->GAME_LEVEL(), 1);
    ToTap(host, launcher, openMap);
    // Home was pressed while the dialog held the speed at 0, so leaving the level has to undo the
    // pause as well.
    EXPECT_FLOAT_EQ(game::GF::Base->GameSpeed(), 1.0f);
    EXPECT_TRUE(host.GetAudio().GroupMute("Sound")) << "the menu keeps the sound off";
    Tap(host, launcher, openMap);
    ASSERT_NE(Current<game::GameProcedure>(), nullptr);
    EXPECT_EQ(Current<game::GameProcedure>()->Level()->LevelData()->Id(), 1) << "the same level";
    // The second start is again a firstStart, unlike the retry after a loss in the other test,
    // where a fail event lay between the two.
    EXPECT_EQ(LevelEvents(data_.Read("analytics.jsonl")),
              (std::vector<std::string>{"start:1", "firstStart:1", "start:1", "firstStart:1"}))
        << "an abandoned level leaves no result and is still a first attempt";
    host.RequestQuit();
    Step(host, launcher);
  }
  {
    eng::AppHost host(options_);
    ASSERT_TRUE(host.Start());
    // The mute belongs to the host and does not outlive it, so a mute seen after the launcher has
    // started can come only from the stored setting.
    EXPECT_FALSE(host.GetAudio().GroupMute("Sound")) << "a new host starts unmuted";
    app::GameLauncher launcher(host, Launch());
    ASSERT_TRUE(launcher.Start());
    eng::Vec2 openMap;
    ToTap(host, launcher, openMap);
    EXPECT_TRUE(host.GetAudio().GroupMute("Sound")) << "the stored switch mutes the sounds again";
    EXPECT_TRUE(host.GetAudio().GroupMute("Music"));
    const int dialog = game::UIExtension::ShowDialog(*game::GF::UI, game::UIViews::SettingDialog);
    ASSERT_GT(RunUntil(
                  host, launcher, [&] { return game::GF::UI->HasUIForm(dialog); }, 60),
              0);
    // GetUIForm is dereferenced directly because HasUIForm has just held for this id, with no
    // frame run since.
    auto* settings = dynamic_cast<game::SettingDialog*>(game::GF::UI->GetUIForm(dialog)->Logic());
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->settingTgs[0]->IsOn()) << "the dialog shows the sound off";
  }
}

}  // namespace
