// The settings dialog drawn offscreen over the real start scene: the switches show their knob in both
// states, at the end that says the state; the panel hides what lies below it; the language row
// switches the open forms' texts at once.
#include <gtest/gtest.h>

#include <array>
#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "forms_fixture.h"
#include "framework/localization/localization_manager.h"
#include "framework/setting/setting_manager.h"
#include "game/ui/game_ui_form.h"
#include "game/ui/menu_ui_form.h"
#include "game/ui/setting_dialog.h"
#include "support/offscreen_gl.h"
#include "support/pixel_readback.h"

namespace {

using game::GF;
using game::UIViews;
using testing_support::Pixels;

// Smaller on both sides than the 1080 by 2340 surface asked for in SetUp; StartGame and ReadWindow
// must be given the same pair, or the rects and the pixels stop matching.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// x0, y0 is the lower-left corner and x1, y1 the upper-right, so a width is x1 - x0.
struct ScreenRect {
  int x0, y0, x1, y1;
};

// The node's rect in window pixels (lower-left origin, as the readback's rows).
ScreenRect ScreenRectOf(eng::Node& node) {
  eng::Canvas* canvas = node.GetComponentInParent<eng::Canvas>();
  eng::Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
  // A node under no canvas gives an empty rect, which the callers' size and sample-count checks
  // turn into a failure.
  if (!root) return {0, 0, 0, 0};
  // Corners come in world space while CanvasToScreenPoint takes points of the root canvas, so the
  // root's matrix is inverted to bring them there, even for a node under a nested canvas.
  const glm::mat4 toCanvas = glm::inverse(root->GetNode().LocalToWorldMatrix());
  // The bounds start inside out, so the first corner replaces both of them whatever its position.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const eng::Vec3& corner : eng::RectTransform::Of(node)->WorldCorners()) {
    const glm::vec4 local = toCanvas * glm::vec4(corner, 1.0f);
    const eng::Vec2 screen = root->CanvasToScreenPoint(eng::Vec2(local.x, local.y));
    lo = glm::min(lo, screen);
    hi = glm::max(hi, screen);
  }
  // The casts cut off the fraction: an edge at 10.7 becomes 10.
  return {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x), static_cast<int>(hi.y)};
}

class SettingsLook : public forms_test::FormsFixture {
 protected:
  void SetUp() override {
    const testing_support::OffscreenGl& gl = testing_support::SharedOffscreenGl(1080, 2340);
    // A fatal failure in SetUp makes gtest skip the test body, so no test draws without a GL
    // context.
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    eng::RenderSystem::Of(*world);
  }
};

TEST_F(SettingsLook, SwitchesDrawTheirKnobInBothStatesAtTheEndThatSaysTheState) {
  ASSERT_TRUE(StartGame(kWidth, kHeight)) << Complaints();
  auto* dialog = Show<game::SettingDialog>(UIViews::SettingDialog);
  ASSERT_NE(dialog, nullptr) << Complaints();
  Run(0.6f);
  auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
  for (size_t i = 0; i < dialog->settingTgs.size(); ++i) {
    eng::Toggle& toggle = *dialog->settingTgs[i];
    // The second and third steps are real changes whatever state the switch began in, and the last
    // one shows that the knob also comes back.
    for (bool on : {true, false, true}) {
      toggle.SetIsOn(on);
      // The new state has to be drawn before the window is read.
      Run(0.1f);
      const Pixels px = testing_support::ReadWindow(kWidth, kHeight);
      testing_support::SaveShot(px, "settings_switch" + std::to_string(i) + (on ? "_on" : "_off"));
      const ScreenRect r = ScreenRectOf(toggle.GetNode());
      // Also stops on the empty rect of a node without a canvas, where every count would be zero.
      ASSERT_GT(r.x1 - r.x0, 20);
      const int mid = (r.x0 + r.x1) / 2;
      const int left = px.Count(r.x0, r.y0, mid, r.y1, white);
      const int right = px.Count(mid, r.y0, r.x1, r.y1, white);
      // For a switch 40 pixels high this is 400, about a third of a full disc of that diameter
      // (some 1257 pixels). The other half must then hold fewer than 100 white pixels, which
      // leaves room for stray light edges.
      const int knob = (r.y1 - r.y0) * (r.y1 - r.y0) / 4;  // a good part of the knob's disc
      SCOPED_TRACE(testing::Message() << "switch " << i << (on ? " on" : " off"));
      EXPECT_GT(on ? right : left, knob) << "the knob is drawn at its end";
      EXPECT_LT(on ? left : right, knob / 4) << "and only there";
    }
  }
}

TEST_F(SettingsLook, ThePanelIsOpaqueOverWhateverLiesBelow) {
  ASSERT_TRUE(StartGame(kWidth, kHeight)) << Complaints();
  ASSERT_NE(Show<game::MenuUIForm>(UIViews::MenuUIForm), nullptr);
  auto* dialog = Show<game::SettingDialog>(UIViews::SettingDialog);
  ASSERT_NE(dialog, nullptr) << Complaints();
  Run(0.6f);
  eng::Node* panel = dialog->GetNode().Find("Panel");
  ASSERT_NE(panel, nullptr);
  const eng::Color own = panel->GetComponent<eng::Image>()->Color();
  const Pixels px = testing_support::ReadWindow(kWidth, kHeight);
  // Between the rows, where the panel draws nothing of its own: only its colour, nothing from below.
  const ScreenRect r = ScreenRectOf(*panel);
  const ScreenRect row = ScreenRectOf(*dialog->GetNode().Find("Panel/Row0"));
  // Halfway between the panel's left edge and the first row's: with the panel at 20 and the row at
  // 60, the column is 40.
  const int x = (r.x0 + row.x0) / 2;
  int differing = 0, looked = 0;
  // The top and bottom fifths are left out and every fourth pixel is read: a panel from 100 to 700
  // is sampled from 220 up to, but not including, 580, which makes 90 samples.
  for (int y = r.y0 + (r.y1 - r.y0) / 5; y < r.y1 - (r.y1 - r.y0) / 5; y += 4) {
    const std::uint8_t* p = px.At(x, y);
    ++looked;
    // Channels are scaled from 0..1 to 0..255 and rounded, so 0.5 becomes 128; a difference of one
    // is allowed for rounding in the drawing.
    if (std::abs(p[0] - static_cast<int>(own.r * 255.0f + 0.5f)) > 1 ||
        std::abs(p[1] - static_cast<int>(own.g * 255.0f + 0.5f)) > 1 ||
        std::abs(p[2] - static_cast<int>(own.b * 255.0f + 0.5f)) > 1) {
      ++differing;
    }
  }
  // Without this an empty rect would pass, since no samples means no differences.
  EXPECT_GT(looked, 20);
  EXPECT_EQ(differing, 0) << "of " << looked << " pixels down the panel's margin at x " << x;
  testing_support::SaveShot(px, "settings_over_menu");
}

TEST_F(SettingsLook, TheLanguageRowSwitchesTheOpenFormsAtOnceAndStoresTheChoice) {
  ASSERT_TRUE(StartGame(kWidth, kHeight)) << Complaints();
  auto* hud = Show<game::GameUIForm>(UIViews::GameUIForm);
  ASSERT_NE(hud, nullptr) << Complaints();
  auto* dialog = Show<game::SettingDialog>(UIViews::SettingDialog);
  ASSERT_NE(dialog, nullptr) << Complaints();
  Run(0.6f);
  // Both texts are looked up once and read again after each switch, so the test proves that the
  // open forms themselves change, not reopened ones.
  auto* title = dialog->GetNode().Find("Panel/Title")->GetComponent<eng::Text>();
  auto* upgrade = hud->upgradeBt->GetNode().Find("Label")->GetComponent<eng::Text>();
  ASSERT_EQ(title->GetText(), "Settings");
  ASSERT_EQ(dialog->languageBts.size(), 3u);

  struct Case {
    const char* tag;
    const char* stored;
    const char* title;
    const char* upgrade;
    size_t lit;
  };
  // The dialog starts in English, so English comes last and each click asks for a different
  // language from the one shown. The last field indexes languageBts.
  const Case cases[] = {
      {"LANG_ZH_HANT", "ChineseTraditional", "設定", "升級", 2},
      {"LANG_ZH_HANS", "ChineseSimplified", "设置", "升级", 1},
      {"LANG_EN", "English", "Settings", "Upgrade", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    dialog->ClickUIButton(c.tag);
    EXPECT_EQ(GF::Setting->GetString("Setting.Language", ""), c.stored);
    EXPECT_TRUE(dialog->Languages().Pending());
    // The limit of 60 frames turns a load that never ends into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 60 && dialog->Languages().Pending(); ++i) Frame();
    ASSERT_FALSE(dialog->Languages().Pending()) << Complaints();
    Frame();
    EXPECT_EQ(title->GetText(), c.title);
    EXPECT_EQ(upgrade->GetText(), c.upgrade) << "the form under the dialog too";
    for (size_t i = 0; i < dialog->languageBts.size(); ++i) {
      // Only the difference matters: the chosen button's colour must be shared by no other button,
      // whatever the colour is.
      const eng::Color lit = dialog->languageBts[c.lit]->Color();
      EXPECT_EQ(dialog->languageBts[i]->Color() == lit, i == c.lit) << "button " << i;
    }
  }
}

}  // namespace
