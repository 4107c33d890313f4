// The level flow in the real game: what a tap on the menu starts and what it does not, the level a
// stored game level past the table shows, the analytics of a lost level and its retry, the tips a
// phase shows when a level or a form is missing (Retry, then a start over on the packaged data), and
// the autopilot playing levels from a fresh data folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/player_io.h"
#include "build_settings.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "flow_game.h"
#include "framework/base/base_component.h"
#include "framework/base/game_entry.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/setting/setting_manager.h"
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/builtin_view_component.h"
#include "game/data/level_table.h"
#include "game/procedures/change_scene_procedure.h"
#include "game/procedures/game_procedure.h"
#include "game/procedures/menu_procedure.h"
#include "game/ui/ui_extension.h"
#include "game/world/level_entity.h"

namespace {

using flow_test::Current;
using flow_test::FlowGame;
using flow_test::LevelEvents;
using flow_test::TaggedButton;

// True only when the dialog and its parents are active. The null checks let it be polled from the
// first frames on, before the built-in view or its dialog exists.
bool TipsShown() {
  return game::GF::BuiltinView && game::GF::BuiltinView->tipsDialog &&
         game::GF::BuiltinView->tipsDialog->ActiveInHierarchy();
}

// The steps shared by the tests, in playing order: reach the menu at a chosen level, start by a
// tap, end the level, leave the result form. An ASSERT in a helper ends only that helper, not the
// test that called it. Each test keeps the launcher in an inner block so that it is destroyed
// before host.Shutdown().
class LevelFlow : public FlowGame {
 protected:
  // Runs to the menu with the stored game level set as the player would have it by then.
  void ToMenuAtLevel(eng::AppHost& host, app::GameLauncher& launcher, int gameLevel) {
    // The scene change is the moment to set the level: the user data exists by then, and the menu,
    // which shows the level of that number, has not been entered yet.
    ASSERT_GT(RunUntil(
                  host, launcher, [] { return Current<game::ChangeSceneProcedure>() && game::GF::UserData; }, 600),
              0);
    game::GF::UserData->SetGAME_LEVEL(gameLevel);
    ASSERT_GT(RunUntil(
                  host, launcher, [] { return Current<game::MenuProcedure>() != nullptr; }, 600),
              0);
  }
  // Needs the menu procedure to be current already, as after ToMenuAtLevel(): the condition uses
  // it without a check.
  void ToTap(eng::AppHost& host, app::GameLauncher& launcher) {
    // The splash fades out once the level stands; until then it covers the map.
    ASSERT_GT(RunUntil(
                  host, launcher,
                  [&] {
                    return Current<game::MenuProcedure>()->IsWaitingForTap() &&
                           !game::GF::IsPointerOverUIObject(ScreenAt(host, 0.5f, 0.5f));
                  },
                  900),
              0)
        << "the menu form and the level are up";
  }
  // Uses EXPECT because gtest's ASSERT macros need a function that returns void. After a failure
  // the point is still returned and the test goes on.
  static eng::Vec2 OpenMap(eng::AppHost& host) {
    const eng::Vec2 at = ScreenAt(host, 0.5f, 0.5f);
    EXPECT_FALSE(game::GF::IsPointerOverUIObject(at)) << "the middle of the menu is open map";
    return at;
  }
  void StartByTap(eng::AppHost& host, app::GameLauncher& launcher) {
    ToTap(host, launcher);
    Tap(host, launcher, OpenMap(host));
    ASSERT_GT(RunUntil(
                  host, launcher, [] { return Current<game::GameProcedure>() != nullptr; }, 5),
              0);
  }
  // Ends the level by calling OnGameOver() directly, so the outcome doesn't depend on play. The
  // HUD has to be open first. The game-over procedure must be current as soon as the call returns,
  // with no frame run in between.
  void EndLevel(eng::AppHost& host, app::GameLauncher& launcher, bool win) {
    ASSERT_GT(RunUntil(
                  host, launcher, [] { return Current<game::GameProcedure>()->GameUI() != nullptr; }, 300),
              0);
    game::LevelEntity* level = Current<game::GameProcedure>()->Level();
    ASSERT_NE(level, nullptr);
    level->OnGameOver(win);
    ASSERT_NE(Current<game::GameOverProcedure>(), nullptr);
  }
  // The result form opens after 2 s of game time; its button (or the tips') leads to the menu.
  void LeaveGameOver(eng::AppHost& host, app::GameLauncher& launcher, const std::string& tag) {
    // The view id is read from the procedure again on every poll, since the form is opened some
    // time after the procedure is entered.
    ASSERT_GT(RunUntil(
                  host, launcher,
                  [] { return game::GF::UI->HasUIForm(Current<game::GameOverProcedure>()->GameOverViewId()); }, 300),
              0);
    fw::UIForm* form = game::GF::UI->GetUIForm(Current<game::GameOverProcedure>()->GameOverViewId());
    eng::Node* button = TaggedButton(form->GetNode(), tag);
    ASSERT_NE(button, nullptr) << tag;
    // The point is worked out once, while the form is known to be open. The taps below reuse it
    // and never touch the button again, which may be gone with its form.
    eng::Vec2 at;
    ASSERT_TRUE(app::ScreenPointOf(*button, at));
    ASSERT_GT(RunUntil(
                  host, launcher,
                  [&] {
                    // Tapping inside the condition repeats the tap until one takes effect. The
                    // check comes after the tap, so no further tap is sent once the menu is
                    // current, where it could start a level.
                    Tap(host, launcher, at);
                    return Current<game::MenuProcedure>() != nullptr;
                  },
                  60),
              0);
  }
  // The form's template cut short in the dev assets: the tips view offers Retry; when the retry fails
  // too, Restart starts the game over on the packs the build made (the dev assets may be what is
  // damaged), where the menu shows. `toResult`: the result form, after a won level, which is stored
  // before the form opens.
  void FailTwiceThenStartOver(const std::string& form, bool toResult) {
    // The array and the object are never closed, so the template cannot be parsed as JSON. The
    // temporary stream closes at the end of this statement, so the file is on disk before the host
    // starts.
    std::ofstream(UIPrefab(form), std::ios::trunc) << R"({"name": "cut short", "children": [)";
    eng::AppHost host(options_);
    ASSERT_TRUE(host.Start());
    {
      app::GameLauncher launcher(host, Launch());
      ASSERT_TRUE(launcher.Start());
      ToMenuAtLevel(host, launcher, 1);
      // For the result form the menu is intact, so the level is started and won as usual and the
      // first failure comes only after the win.
      if (toResult) {
        StartByTap(host, launcher);
        EndLevel(host, launcher, true);
      }
      // The button is looked up again on each call, so no pointer to it is kept while the tips
      // close, reopen or the game starts over.
      auto yes = [] { return game::GF::BuiltinView->tipsDialog->Find("DialogBG/Buttons/YesButton"); };
      auto label = [&] { return yes()->GetComponentInChildren<eng::Text>(true)->GetText(); };
      auto tapYes = [&] {
        eng::Vec2 at;
        ASSERT_TRUE(app::ScreenPointOf(*yes(), at));
        Tap(host, launcher, at);
      };
      ASSERT_GT(RunUntil(
                    host, launcher, [] { return TipsShown(); }, 300),
                0);
      EXPECT_EQ(label(), "Retry");
      tapYes();
      ASSERT_GT(RunUntil(
                    host, launcher, [] { return TipsShown(); }, 300),
                0)
          << "the retry fails as well";
      // TipsShown() is the same for both failures, so the label is what tells the second from the
      // first. The count below shows that Retry ran within the same game, without a restart.
      EXPECT_EQ(label(), "Restart");
      EXPECT_EQ(launcher.Restarts(), 0);
      tapYes();
      EXPECT_EQ(launcher.Restarts(), 1);
      // The procedure alone would not do: it is also current when its form fails to open, so the
      // form itself has to be there.
      ASSERT_GT(RunUntil(
                    host, launcher,
                    [] { return Current<game::MenuProcedure>() && Current<game::MenuProcedure>()->MenuUIForm(); }, 900),
                0)
          << "the menu shows";
      EXPECT_FALSE(TipsShown());
      // Mode and folder both have to change, which shows that the menu came from the packs and not
      // from the cut-short template in the dev assets.
      EXPECT_EQ(fw::GameEntry::Context().resourceMode, fw::ResourceMode::Package);
      EXPECT_EQ(fw::GameEntry::Context().assetsRoot, build_settings::kPacksDir);
      // Winning level 1 stores 2, and that has to survive the restart. With the menu form failing
      // nothing was played, so it stays 1.
      EXPECT_EQ(game::GF::UserData->GAME_LEVEL(), toResult ? 2 : 1);
    }
    host.Shutdown();
  }
};

// Three taps from the same menu: on a button, beside an open dialog, and on the open map. Only the
// last may start the level, which also shows that the first two failed for the right reason and
// not because the menu was dead.
TEST_F(LevelFlow, ATapStartsTheLevelOnlyOnTheOpenMapWithNothingOverTheMenu) {
  eng::AppHost host(options_);
  ASSERT_TRUE(host.Start());
  {
    app::GameLauncher launcher(host, Launch());
    ASSERT_TRUE(launcher.Start());
    ToMenuAtLevel(host, launcher, 1);
    ToTap(host, launcher);
    game::MenuProcedure* menu = Current<game::MenuProcedure>();

    fw::UIForm* form = game::GF::UI->GetUIForm(menu->MenuViewId());
    ASSERT_NE(form, nullptr);
    eng::Button* setting = nullptr;
    for (eng::Button* b : form->GetNode().GetComponentsInChildren<eng::Button>()) {
      if (b->GetNode().CompareTag("SETTING")) setting = b;
    }
    ASSERT_NE(setting, nullptr) << "the menu has a settings button";
    eng::Vec2 onButton;
    ASSERT_TRUE(app::ScreenPointOf(setting->GetNode(), onButton));
    // Without this a point that misses the button would make the next check meaningless.
    ASSERT_TRUE(game::GF::IsPointerOverUIObject(onButton));
    // The settings dialog may open from it; either way the level must not start.
    Tap(host, launcher, onButton);
    // Thirty more frames, so that a level start that comes late is caught too.
    for (int i = 0; i < 30; ++i) host.RunFrames(1, kFrame, [&] { launcher.BetweenFrames(); });
    EXPECT_NE(Current<game::MenuProcedure>(), nullptr) << "a tap on a menu button does not start the level";
    // Clears the "Dialog" group in case the tap opened the settings, so that the next step has
    // only its own dialog over the menu.
    game::UIExtension::CloseUIForms(*game::GF::UI, "Dialog");

    const int dialog = game::UIExtension::ShowDialog(*game::GF::UI, game::UIViews::TipsDialog);
    ASSERT_GE(dialog, 0);
    ASSERT_GT(RunUntil(
                  host, launcher, [&] { return game::GF::UI->HasUIForm(dialog); }, 120),
              0);
    // A point outside the dialog's panel but under its backdrop.
    Tap(host, launcher, ScreenAt(host, 0.5f, 0.08f));
    for (int i = 0; i < 10; ++i) host.RunFrames(1, kFrame, [&] { launcher.BetweenFrames(); });
    EXPECT_NE(Current<game::MenuProcedure>(), nullptr) << "a tap while a dialog is open does not start the level";

    game::GF::UI->CloseUIForm(dialog);
    // The menu has to go back to waiting once the dialog is gone; a tap before that would start
    // nothing.
    ASSERT_GT(RunUntil(
                  host, launcher, [&] { return Current<game::MenuProcedure>()->IsWaitingForTap(); }, 60),
              0);
    Tap(host, launcher, OpenMap(host));
    ASSERT_NE(Current<game::GameProcedure>(), nullptr) << "a tap on the open map starts it";
    ASSERT_GT(RunUntil(
                  host, launcher, [] { return Current<game::GameProcedure>()->GameUI() != nullptr; }, 300),
              0);
    EXPECT_FALSE(game::GF::Base->IsGamePaused()) << "the HUD is on top";
  }
  host.Shutdown();
}

TEST_F(LevelFlow, GameLevelPastTheTableShowsTheFirstLevelWithoutAFirstStart) {
  // Checked against the file below, so a table with another number of rows stops the test there
  // and the ids made from this number cannot overlap or leave a gap.
  constexpr int kShippedRows = 30;
  // Twice the shipped rows: the shipped levels, then the same maps again under the next ids.
  const auto table = std::filesystem::path(Assets()) / "DataTable" / "LevelTable.txt";
  std::ifstream in(table);
  std::string text, extra;
  int rows = 0;
  for (std::string line; std::getline(in, line);) {
    text += line + "\n";
    if (line.empty() || line[0] == '#') continue;
    ++rows;
    // A row starts with a tab, then the id, then another tab, so the search from 1 finds the tab
    // after the id. For a row with id 7, idEnd is 2, the id text is "7", and the copy gets id 37
    // with the rest of the row unchanged.
    const size_t idEnd = line.find('\t', 1);
    extra += "\t" + std::to_string(std::stoi(line.substr(1, idEnd - 1)) + kShippedRows) + line.substr(idEnd) + "\n";
  }
  // Closed before the same path is opened for writing.
  in.close();
  ASSERT_EQ(rows, kShippedRows);
  std::ofstream(table) << text + extra;

  eng::AppHost host(options_);
  ASSERT_TRUE(host.Start());
  {
    app::GameLauncher launcher(host, Launch());
    ASSERT_TRUE(launcher.Start());
    // Stored level 61 against a highest id of 60, so it is one past the end of the doubled table.
    ToMenuAtLevel(host, launcher, 2 * kShippedRows + 1);
    ASSERT_EQ(game::GF::DataTable->GetDataTable<game::LevelTable>()->MaxIdDataRow()->Id(), 2 * kShippedRows);
    StartByTap(host, launcher);
    ASSERT_NE(Current<game::GameProcedure>()->Level(), nullptr);
    EXPECT_EQ(Current<game::GameProcedure>()->Level()->LevelData()->Id(), 1);
    // The start names the row shown, 1, with no "firstStart" beside it. The finish further down
    // names the stored level, 61, and the win still moves that on to 62.
    EXPECT_EQ(LevelEvents(ReadData("analytics.jsonl")), (std::vector<std::string>{"start:1"}));

    EndLevel(host, launcher, true);
    EXPECT_EQ(game::GF::UserData->GAME_LEVEL(), 2 * kShippedRows + 2);
    EXPECT_EQ(LevelEvents(ReadData("analytics.jsonl")),
              (std::vector<std::string>{"start:1", "finish:" + std::to_string(2 * kShippedRows + 1)}))
        << "a repeat is no first finish";
  }
  host.Shutdown();
}

TEST_F(LevelFlow, ALossClearsTheNewLevelFlagSoTheRetryAndItsWinAreNoFirsts) {
  eng::AppHost host(options_);
  ASSERT_TRUE(host.Start());
  {
    app::GameLauncher launcher(host, Launch());
    ASSERT_TRUE(launcher.Start());
    ToMenuAtLevel(host, launcher, 3);
    StartByTap(host, launcher);
    EndLevel(host, launcher, false);
    // The default is true, so a flag that was never written would fail here; only a stored false
    // passes.
    EXPECT_FALSE(game::GF::Setting->GetBool("NEW_LV3", true));
    EXPECT_EQ(game::GF::UserData->GAME_LEVEL(), 3);
    LeaveGameOver(host, launcher, "RETRY");

    StartByTap(host, launcher);
    EXPECT_EQ(Current<game::GameProcedure>()->Level()->LevelData()->Id(), 3) << "the same level again";
    EndLevel(host, launcher, true);
    EXPECT_EQ(game::GF::UserData->GAME_LEVEL(), 4);
    LeaveGameOver(host, launcher, "CLAIM");
    // Starting level 4 shows that the flag belongs to one level: "firstStart" is absent from the
    // retry of level 3 but comes back for level 4.
    StartByTap(host, launcher);
    EXPECT_EQ(LevelEvents(ReadData("analytics.jsonl")),
              (std::vector<std::string>{"start:3", "firstStart:3", "fail:3", "start:3", "finish:3", "start:4",
                                        "firstStart:4"}));
  }
  host.Shutdown();
}

TEST_F(LevelFlow, AMissingLevelRowIsLoggedAndToldAndTheTapStartsNothing) {
  // Row 2 taken out of the table: game level 2 names no row.
  const auto table = std::filesystem::path(Assets()) / "DataTable" / "LevelTable.txt";
  std::ifstream in(table);
  std::stringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  std::string kept;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 matches only at the start of the line, and the closing tab keeps rows
    // such as 20 from matching.
    if (line.rfind("\t2\t", 0) != 0) kept += line + "\n";
  }
  ASSERT_NE(kept.size(), text.size()) << "the table had a row 2";
  std::ofstream(table) << kept;

  std::vector<std::string> errors;
  // Added before the host starts, so errors logged during startup are collected too. The sink
  // writes into the local vector and is removed before that is read.
  const int sink = eng::Log::AddSink([&errors](eng::LogLevel level, std::string_view line) {
    if (level >= eng::LogLevel::Error) errors.emplace_back(line);
  });
  eng::AppHost host(options_);
  ASSERT_TRUE(host.Start());
  {
    app::GameLauncher launcher(host, Launch());
    ASSERT_TRUE(launcher.Start());
    ToMenuAtLevel(host, launcher, 2);
    ASSERT_GT(RunUntil(
                  host, launcher, [] { return TipsShown(); }, 120),
              0)
        << "the player is told";
    for (int i = 0; i < 60; ++i) host.RunFrames(1, kFrame, [&] { launcher.BetweenFrames(); });
    // The tips must be out of the way, or the tap would test them and not the menu behind them.
    game::GF::BuiltinView->HideTips();
    Tap(host, launcher, OpenMap(host));
    for (int i = 0; i < 10; ++i) host.RunFrames(1, kFrame, [&] { launcher.BetweenFrames(); });
    EXPECT_NE(Current<game::MenuProcedure>(), nullptr);
    // Shows why the tap did nothing: the menu never began to wait for one, so it isn't just a tap
    // that missed.
    EXPECT_FALSE(Current<game::MenuProcedure>()->IsWaitingForTap());
  }
  host.Shutdown();
  eng::Log::RemoveSink(sink);
  bool logged = false;
  // The message says that LevelTable has no id 2, so an unrelated error does not pass for it.
  for (const std::string& e : errors) logged = logged || e.find("LevelTable不存在id:2") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(LevelFlow, AMenuFormThatDoesNotOpenIsToldAndTheTapStartsNothing) {
  std::filesystem::remove(UIPrefab("MenuUIForm"));
  eng::AppHost host(options_);
  ASSERT_TRUE(host.Start());
  {
    app::GameLauncher launcher(host, Launch());
    ASSERT_TRUE(launcher.Start());
    ToMenuAtLevel(host, launcher, 1);
    ASSERT_GT(RunUntil(
                  host, launcher, [] { return TipsShown(); }, 300),
              0);
    // The level loads independently of the form, so a missing form must not keep it from standing.
    ASSERT_GT(RunUntil(
                  host, launcher, [] { return Current<game::MenuProcedure>()->LvEntity() != nullptr; }, 600),
              0)
        << "the level still stands behind";
    game::GF::BuiltinView->HideTips();
    // A fixed run of frames in place of ToTap(), which waits for a menu that is ready to be
    // tapped.
    for (int i = 0; i < 120; ++i) host.RunFrames(1, kFrame, [&] { launcher.BetweenFrames(); });
    Tap(host, launcher, OpenMap(host));
    for (int i = 0; i < 10; ++i) host.RunFrames(1, kFrame, [&] { launcher.BetweenFrames(); });
    EXPECT_NE(Current<game::MenuProcedure>(), nullptr) << "without its form the menu starts nothing";
  }
  host.Shutdown();
}

TEST_F(LevelFlow, AMenuFormThatFailsAgainOnRetryStartsOverOnThePackagedDataWhereTheMenuShows) {
  FailTwiceThenStartOver("MenuUIForm", false);
}

// Level 1 is won before its result form fails, so the stored level must be 2 after the restart.
TEST_F(LevelFlow, AResultFormThatFailsAgainOnRetryStartsOverOnThePackagedDataKeepingTheWin) {
  FailTwiceThenStartOver("GameOverUIForm", true);
}

TEST_F(LevelFlow, TheAutopilotPlaysTwoLevelsFromAFreshDataFolder) {
  eng::AppHost host(options_);
  ASSERT_TRUE(host.Start());
  // Starts as a failure value, so a launcher that never gets to Run() cannot pass as exit code 0.
  int code = -1;
  {
    app::GameLaunch launch = Launch();
    launch.autopilot = {true, 2};
    // As a long headless run is: half the frames a game second, the physics on its own fixed step. The
    // whole-game test plays the first level at the full 60.
    launch.autopilot.frameRate = 30;
    launch.virtualClock = true;  // as a headless autopilot run is
    app::GameLauncher launcher(host, launch);
    ASSERT_TRUE(launcher.Start());
    // Run() plays the whole session by itself and returns the exit code; no frames are run from
    // here, unlike in the other tests.
    code = launcher.Run();
    ASSERT_NE(launcher.GetAutopilot(), nullptr);
    EXPECT_TRUE(launcher.GetAutopilot()->Completed());
    EXPECT_EQ(launcher.GetAutopilot()->LevelsPlayed(), 2);
  }
  host.Shutdown();
  EXPECT_EQ(code, 0);
  const std::vector<std::string> events = LevelEvents(ReadData("analytics.jsonl"));
  // Only a lower bound, since a lost level and its retry would add events. The first two are
  // fixed: a fresh data folder begins at level 1, and that is its first start.
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[0], "start:1");
  EXPECT_EQ(events[1], "firstStart:1");
}

}  // namespace
