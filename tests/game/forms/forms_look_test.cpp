// Every screen drawn offscreen on the real start scene, at a small and a tall phone size, in English
// and simplified Chinese; saved under ORE_TEST_SHOTS as forms_<screen>_<language>_<w>x<h>.png.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/render_system.h"
#include "forms_fixture.h"
#include "game/progress/user_data_component.h"
#include "game/ui/common_dialog.h"
#include "game/ui/game_over_ui_form.h"
#include "game/ui/game_ui_form.h"
#include "game/ui/menu_ui_form.h"
#include "game/ui/setting_dialog.h"
#include "game/ui/shop_ui_form.h"
#include "game/ui/star_rating_dialog.h"
#include "game/ui/toast_tips.h"
#include "game/ui/ui_text.h"
#include "support/offscreen_gl.h"
#include "support/pixel_readback.h"

namespace {

using game::GF;
using game::UIViews;
using testing_support::Pixels;

// The window is made at the tallest size; smaller screens draw into its lower-left corner.
constexpr int kWindowWidth = 1080;
constexpr int kWindowHeight = 2340;

struct LookCase {
  const char* screen;
  const char* language;
  int width, height;
};

std::string CaseName(const LookCase& c) {
  return std::string(c.screen) + "_" + c.language + "_" + std::to_string(c.width) + "x" + std::to_string(c.height);
}

class FormsLook : public forms_test::FormsFixture, public ::testing::WithParamInterface<LookCase> {
 protected:
  void SetUp() override {
    const testing_support::OffscreenGl& gl = testing_support::SharedOffscreenGl(kWindowWidth, kWindowHeight);
    ASSERT_TRUE(gl.Ok()) << gl.Error();
  }

  // Opens the case's screen as the game would (the HUD under the dialogs it opens). The menu the start
  // scene opened goes first where the game has left it: in play and after it.
  bool OpenScreen(const std::string& screen) {
    if (screen == "menu") return Show<game::MenuUIForm>(UIViews::MenuUIForm) != nullptr;
    if (screen == "shop") {
      Show<game::MenuUIForm>(UIViews::MenuUIForm);
      return Show<game::ShopUIForm>(UIViews::ShopUIForm) != nullptr;
    }
    GF::UI->CloseAllLoadedUIForms();
    if (screen == "win" || screen == "loss") {
      Show<game::GameUIForm>(UIViews::GameUIForm);
      auto parms = game::NewUIParms();
      parms->Set(game::UIParmKey::IsWin, screen == "win");
      return Show<game::GameOverUIForm>(UIViews::GameOverUIForm, parms) != nullptr;
    }
    if (!Show<game::GameUIForm>(UIViews::GameUIForm)) return false;
    if (screen == "hud") return true;
    if (screen == "settings") return Show<game::SettingDialog>(UIViews::SettingDialog) != nullptr;
    if (screen == "rating") return Show<game::StarRatingDialog>(UIViews::StarRateDialog) != nullptr;
    if (screen == "toast") {
      game::UIExtension::ShowToast(*GF::UI, game::UIText("Insufficient Ore."), 5.0f);
      return true;
    }
    if (screen == "common") {
      auto parms = game::NewUIParms();
      parms->Set(game::UIParmKey::Title, game::UIText("Notice"));
      std::string content = game::UIText("Watch a video to get {0} coins?");
      content.replace(content.find("{0}"), 3, "100");
      parms->Set(game::UIParmKey::Content, content);
      parms->Set(game::UIParmKey::PositiveAction, game::UIAction([] {}));
      parms->Set(game::UIParmKey::NegativeAction, game::UIAction([] {}));
      return Show<game::CommonDialog>(UIViews::CommonDialog, parms) != nullptr;
    }
    return false;
  }
};

TEST_P(FormsLook, DrawsLegibly) {
  const LookCase& c = GetParam();
  eng::RenderSystem::Of(*world);
  ASSERT_TRUE(StartGame(c.width, c.height)) << Complaints();
  ASSERT_TRUE(UseDictionary(c.language));
  GF::UserData->SetMONEY(12500);
  GF::UserData->SetGAME_LEVEL(7);
  ASSERT_TRUE(OpenScreen(c.screen)) << Complaints();
  Run(0.7f);
  const Pixels px = testing_support::ReadWindow(c.width, c.height);
  ASSERT_EQ(px.width, c.width);
  testing_support::SaveShot(px, "forms_" + CaseName(c));

  // Light letters and dark panels or outlines somewhere on the screen: the texts and panels were drawn.
  auto light = [](int r, int g, int b) { return r > 215 && g > 215 && b > 215; };
  auto dark = [](int r, int g, int b) { return r < 50 && g < 50 && b < 70; };
  const int area = c.width * c.height;
  EXPECT_GT(px.Count(0, 0, c.width, c.height, light), area / 1000);
  EXPECT_GT(px.Count(0, 0, c.width, c.height, dark), area / 1000);
}

std::vector<LookCase> AllCases() {
  std::vector<LookCase> cases;
  for (const char* screen : {"menu", "hud", "win", "loss", "shop", "settings", "rating", "common", "toast"}) {
    for (const char* language : {"English", "ChineseSimplified"}) {
      cases.push_back({screen, language, 540, 960});
      cases.push_back({screen, language, 1080, 2340});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, FormsLook, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<LookCase>& p) { return CaseName(p.param); });

}  // namespace
