// The keyboard and gamepad focus in the real game, headless, through SDL events pushed into the host:
// the menu starts on the submit key until the focus is moved onto a button, the settings dialog takes
// the focus and the back key closes only the top dialog, the HUD keeps the submit key for its upgrade
// button, the result screen's claim button is focused and pressed, and the start scene's tips dialog
// (the view of a failed start) takes the focus from whatever form is under it.
#include <SDL.h>

#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_focus.h"
#include "flow_game.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/builtin_view_component.h"
#include "game/procedures/change_scene_procedure.h"
#include "game/procedures/game_procedure.h"
#include "game/procedures/menu_procedure.h"
#include "game/ui/ui_extension.h"
#include "game/world/level_entity.h"
#include "support/pixel_readback.h"

namespace {

using flow_test::Current;
using flow_test::FlowGame;

class PadFocus : public FlowGame {
 protected:
  void SetUp() override {
    FlowGame::SetUp();
    host.emplace(options_);
    ASSERT_TRUE(host->Start());
    launcher.emplace(*host, Launch());
    ASSERT_TRUE(launcher->Start());
  }
  void TearDown() override {
    launcher.reset();
    if (host) host->Shutdown();
    FlowGame::TearDown();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) host->RunFrames(1, kFrame, [&] { launcher->BetweenFrames(); });
  }
  bool Until(const std::function<bool()>& done, int limit) { return RunUntil(*host, *launcher, done, limit) > 0; }
  void Key(SDL_Scancode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.scancode = code;
      e.key.keysym.sym = SDL_GetKeyFromScancode(code);
      SDL_PushEvent(&e);
      Frames(1);
    }
  }
  void ToMenu() {
    ASSERT_TRUE(Until(
        [] { return Current<game::MenuProcedure>() && Current<game::MenuProcedure>()->IsWaitingForTap(); }, 1500));
    // The splash fades out over the map.
    Frames(30);
  }
  eng::UiFocus& Focus() { return eng::UiFocus::Of(host->GetWorld()); }
  std::string FocusedName() {
    const eng::Selectable* s = Focus().Focused();
    if (!s) return "";
    return s->GetNode().Tag().empty() || s->GetNode().Tag() == "Untagged" ? s->GetNode().Name() : s->GetNode().Tag();
  }
  // The open form of a view once it has come and its buttons answer.
  fw::UIForm* WaitForForm(game::UIViews view) {
    const std::string asset = game::UIExtension::GetUIFormAssetName(view);
    fw::UIForm* form = nullptr;
    Until(
        [&] {
          form = game::GF::UI->GetUIForm(asset);
          return form && Focus().ScopeRoot() == &form->GetNode() && Focus().Focused();
        },
        300);
    return form;
  }
  void Shot(const std::string& name) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(host->Window(), &w, &h);
    testing_support::SaveShot(testing_support::ReadWindow(w, h), name);
  }

  std::optional<eng::AppHost> host;
  std::optional<app::GameLauncher> launcher;
};

TEST_F(PadFocus, TheMenuStartsOnSubmitUnlessTheFocusWasMovedAndBackClosesOnlyTheTopDialog) {
  ToMenu();
  EXPECT_EQ(Focus().Focused(), nullptr) << "the menu focuses nothing until the first move";
  EXPECT_FALSE(Focus().OutlineShown());
  Key(SDL_SCANCODE_UP);  // from the middle of the screen: the settings button at the top right
  EXPECT_EQ(FocusedName(), "SETTING");
  EXPECT_TRUE(Focus().OutlineShown());
  Shot("pad_focus_menu");
  Key(SDL_SCANCODE_RETURN);
  fw::UIForm* settings = WaitForForm(game::UIViews::SettingDialog);
  ASSERT_NE(settings, nullptr) << "the focused settings button opened its dialog";
  ASSERT_NE(Current<game::MenuProcedure>(), nullptr) << "a pressed button starts no level";
  const eng::Node* firstToggle = settings->GetNode().Find("Panel/Row0/Toggle");
  ASSERT_NE(firstToggle, nullptr);
  EXPECT_EQ(Focus().Focused(), firstToggle->GetComponent<eng::Toggle>()) << "the dialog's marked default";
  Key(SDL_SCANCODE_DOWN);
  Key(SDL_SCANCODE_DOWN);
  Frames(10);
  Shot("pad_focus_settings");
  const std::string onSettings = FocusedName();
  EXPECT_NE(onSettings, "");

  // A second dialog over the first: the back key closes it alone, and the focus comes back.
  game::UIExtension::ShowTips(*game::GF::UI, "Tips", "Over the settings");
  ASSERT_NE(WaitForForm(game::UIViews::TipsDialog), nullptr);
  EXPECT_EQ(FocusedName(), "CLOSE") << "the tips' OK button";
  Key(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(Until([&] { return Focus().ScopeRoot() == &settings->GetNode() && Focus().Focused(); }, 120));
  EXPECT_TRUE(game::GF::UI->HasUIForm(settings->SerialId())) << "the back key closed only the top dialog";
  EXPECT_EQ(FocusedName(), onSettings) << "the settings dialog has back the widget the player left";
  Key(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(Until([&] { return !game::GF::UI->HasUIForm(settings->SerialId()); }, 120));
  Frames(5);
  ASSERT_NE(Current<game::MenuProcedure>(), nullptr) << "the menu does not close on the back key";
  EXPECT_EQ(FocusedName(), "SETTING") << "back on the menu, the focus is on the button that opened the dialog";

  // Opened again (from the form pool), the dialog starts from its default, not where it was left.
  Key(SDL_SCANCODE_RETURN);
  settings = WaitForForm(game::UIViews::SettingDialog);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(Focus().Focused(), settings->GetNode().Find("Panel/Row0/Toggle")->GetComponent<eng::Toggle>());
  EXPECT_NE(Current<game::MenuProcedure>(), nullptr);
}

TEST_F(PadFocus, TheResultScreenFocusesClaimAndTheSubmitKeyPressesIt) {
  ToMenu();
  Key(SDL_SCANCODE_SPACE);
  ASSERT_NE(Current<game::GameProcedure>(), nullptr);
  ASSERT_TRUE(Until([] { return Current<game::GameProcedure>()->GameUI() != nullptr; }, 300));
  Frames(30);
  // In play the arrows drive: the HUD lends the submit key to its upgrade button and shows no focus.
  EXPECT_EQ(FocusedName(), "Upgrade");
  Key(SDL_SCANCODE_UP);
  EXPECT_EQ(FocusedName(), "Upgrade");
  EXPECT_FALSE(Focus().OutlineShown());
  game::LevelEntity* level = Current<game::GameProcedure>()->Level();
  ASSERT_NE(level, nullptr);
  level->OnGameOver(true);
  fw::UIForm* result = WaitForForm(game::UIViews::GameOverUIForm);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(FocusedName(), "CLAIM");
  Key(SDL_SCANCODE_DOWN);
  EXPECT_EQ(FocusedName(), "RETRY");
  Key(SDL_SCANCODE_UP);
  EXPECT_EQ(FocusedName(), "CLAIM");
  Frames(10);
  Shot("pad_focus_game_over");
  Key(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(Until([] { return Current<game::MenuProcedure>() != nullptr; }, 600)) << "claim leads to the menu";
}

TEST_F(PadFocus, TheStartScenesTipsDialogTakesTheFocusAndTheSubmitKeyPressesItsYesButton) {
  ToMenu();
  game::BuiltinViewComponent* view = game::GF::BuiltinView;
  ASSERT_NE(view, nullptr);
  int retried = 0;
  view->ShowTips("Tips", "The level can not be started.", "Retry", "", [&] { ++retried; });
  Frames(2);
  ASSERT_EQ(Focus().ScopeRoot(), view->tipsDialog.Get());
  ASSERT_NE(Focus().Focused(), nullptr);
  EXPECT_EQ(Focus().Focused()->GetNode().GetComponentInChildren<eng::Text>()->GetText(), "Retry");
  Frames(10);
  Shot("pad_focus_tips");
  Key(SDL_SCANCODE_RETURN);
  EXPECT_EQ(retried, 1);
  EXPECT_FALSE(view->tipsDialog->ActiveInHierarchy()) << "pressed, the dialog closes";
  EXPECT_NE(Current<game::MenuProcedure>(), nullptr) << "the submit key that retried started no level";
  Frames(2);
  EXPECT_EQ(Focus().Focused(), nullptr) << "back on the menu, nothing is focused";
}

}  // namespace
