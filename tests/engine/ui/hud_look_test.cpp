// A HUD-like screen built from the toolkit's parts, drawn for a look at the result (ui_shots/hud.png)
// and checked where the joystick must show.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"
#include "ui_test_support.h"

namespace {

using eng::Image;
using eng::RectTransform;
using eng::Text;
using eng::Vec2;
using ui_test::kHeight;
using ui_test::kWidth;
using ui_test::MakeRect;

// Sliced drawing keeps the rounded corners in shape while the middle stretches, so one sprite
// suits any panel size. The callers pass half the height for round ends: 22 for the 44-unit bar,
// 150 for the 300-unit upgrade button.
Image* Panel(RectTransform* rt, eng::Color color, int radius) {
  auto* image = rt->GetNode().AddComponent<Image>();
  image->SetSprite(eng::UiRenderer::Of(rt->GetWorld()).Sprites().RoundedRect(radius));
  image->SetType(eng::ImageType::Sliced);
  image->SetColor(color);
  return image;
}

// The text fills its parent and is centred or aligned inside it; it is returned so that a caller
// can set more on it.
Text* Label(RectTransform* parent, const std::string& s, float size, eng::TextAnchor align) {
  auto* rt = MakeRect(parent->GetNode(), "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* text = rt->GetNode().AddComponent<Text>();
  text->SetText(s);
  text->SetFontSize(size);
  text->SetAlignment(align);
  // Keeps the label from catching the pointer in place of the button it lies on.
  text->SetRaycastTarget(false);
  text->SetEffect({eng::TextEffect::Outline, {0.1f, 0.1f, 0.15f, 0.9f}, {3, 3}});
  return text;
}

// Draws the same scene before and after a press with the same camera and background, so that white
// pixels appearing around the thumb can only come from the joystick.
TEST(HudLook, JoystickShowsUnderTheThumbAmongTheHud) {
  ASSERT_TRUE(ui_test::Gl().Ok()) << ui_test::Gl().Error();
  eng::World world;
  eng::Canvas* canvas = ui_test::MakeCanvas(world, eng::CanvasRenderMode::ScreenSpaceCamera);
  RectTransform* root = canvas->GetNode().GetComponent<RectTransform>();

  // Created first, so the rest of the HUD is drawn over it. It covers the whole screen but has no
  // image, and the last check shows that it does not count as UI under the pointer.
  auto* joystickArea = MakeRect(root->GetNode(), "Joystick", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* stick = joystickArea->GetNode().AddComponent<eng::Joystick>();

  auto* ore = MakeRect(root->GetNode(), "Ore", {0, 1}, {0, 1}, {40, -40}, {300, 110});
  // With the pivot at the top-left, the position places that corner: 40 units in from the left and
  // 40 down from the top.
  ore->SetPivot({0, 1});
  Panel(ore, {0.05f, 0.05f, 0.1f, 0.6f}, 40);
  auto* oreIcon = MakeRect(ore->GetNode(), "Icon", {0, 0.5f}, {0, 0.5f}, {60, 0}, {70, 70});
  auto* iconImage = oreIcon->GetNode().AddComponent<Image>();
  iconImage->SetSprite(eng::UiRenderer::Of(oreIcon->GetWorld()).Sprites().Circle(64));
  iconImage->SetColor({0.2f, 0.9f, 0.5f, 1});
  // Stretched over the panel, then narrowed by 100 and moved right by 50: it spans 100..300 of the
  // 300 units and clears the icon, which ends at 95.
  auto* oreText = MakeRect(ore->GetNode(), "Value", {0, 0}, {1, 1}, {50, 0}, {-100, 0});
  auto* oreValue = oreText->GetNode().AddComponent<Text>();
  oreValue->SetText("1250");
  oreValue->SetFontSize(64);
  oreValue->SetAlignment(eng::TextAnchor::MiddleCenter);
  oreValue->SetEffect({eng::TextEffect::Shadow, {0, 0, 0, 0.6f}, {3, -3}});

  auto* bar = MakeRect(root->GetNode(), "LevelBar", {0.5f, 1}, {0.5f, 1}, {60, -210}, {420, 44});
  Panel(bar, {0.05f, 0.05f, 0.1f, 0.6f}, 22);
  auto* slider = bar->GetNode().AddComponent<eng::Slider>();
  auto* fill = MakeRect(bar->GetNode(), "Fill", {0, 0}, {0, 1}, {0, 0}, {0, 0});
  Panel(fill, {1.0f, 0.75f, 0.1f, 1}, 22);
  slider->SetFillRect(fill);
  // The fill takes 0.6 of the 420-unit bar, or 252 units.
  slider->SetValue(0.6f);
  auto* levels = MakeRect(root->GetNode(), "Levels", {0.5f, 1}, {0.5f, 1}, {60, -130}, {420, 90});
  Label(levels, "3 \u2192 4", 60, eng::TextAnchor::MiddleCenter);

  // Its centre lies 100 units in from the top and right edges, which is 50 pixels: the very point
  // that the raycast check at the end asks about.
  auto* settings = MakeRect(root->GetNode(), "Settings", {1, 1}, {1, 1}, {-100, -100}, {120, 120});
  auto* settingsImage = settings->GetNode().AddComponent<Image>();
  settingsImage->SetSprite(eng::UiRenderer::Of(settings->GetWorld()).Sprites().Circle(128));
  settingsImage->SetColor({0.05f, 0.05f, 0.1f, 0.6f});
  settings->GetNode().AddComponent<eng::Button>();
  Label(settings, "\u2699", 70, eng::TextAnchor::MiddleCenter);

  auto* upgrade = MakeRect(root->GetNode(), "Upgrade", {1, 0}, {1, 0}, {-200, 220}, {300, 300});
  Panel(upgrade, {0.15f, 0.75f, 0.3f, 0.95f}, 150);
  upgrade->GetNode().AddComponent<eng::Button>();
  Label(upgrade, "UP\n<size=44><color=#FFD700>120</color></size>", 70, eng::TextAnchor::MiddleCenter);

  auto* tip = MakeRect(root->GetNode(), "Tip", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {900, 200});
  Label(tip, "拖动摇杆移动 Drag to move", 56, eng::TextAnchor::MiddleCenter)->SetWrap(true);

  const eng::RenderContext ctx = ui_test::PerspectiveContext();
  // The canvas needs a frame to start before the first draw.
  ui_test::Frame(world);
  ui_test::DrawWorld(world, ctx, {0.85f, 0.7f, 0.45f, 1});
  // The background comes to about (217, 179, 115) in bytes, below all three limits, so bare
  // background never counts.
  auto ringWhite = [](int r, int g, int b) { return r > 235 && g > 235 && b > 225; };
  const Vec2 thumb{150, 250};
  // Read before the second draw replaces the picture.
  const int before = ui_test::ReadPixels().Count(thumb.x - 90, thumb.y - 90, thumb.x + 90, thumb.y + 90, ringWhite);

  ui_test::Frame(world, [&](eng::Input& in) { in.PointerPressed(thumb); });
  // The press comes a frame earlier so that the stick has its origin when the move arrives. The
  // thumb goes twice as far right as up, hence the lower limit for Vertical. It is never released,
  // so the joystick is still showing when drawn.
  ui_test::Frame(world, [&](eng::Input& in) { in.PointerMoved(thumb + Vec2(60, 30)); });
  ui_test::DrawWorld(world, ctx, {0.85f, 0.7f, 0.45f, 1});
  const ui_test::Pixels px = ui_test::ReadPixels();
  ui_test::SavePng(px, "hud");
  // Zero here makes the count below meaningful: nothing else in the HUD is white in this 180 by
  // 180 pixel box.
  EXPECT_EQ(before, 0);
  EXPECT_GT(px.Count(thumb.x - 90, thumb.y - 90, thumb.x + 90, thumb.y + 90, ringWhite), 2000);
  EXPECT_GT(stick->Horizontal(), 0.5f);
  EXPECT_GT(stick->Vertical(), 0.2f);
  // The settings button is a raycast target; the tip text is not.
  EXPECT_TRUE(eng::EventSystem::IsPointerOverUI(world, {kWidth - 50.0f, kHeight - 50.0f}));
  // 100 pixels above the centre is the middle of the tip, which sits 200 units up.
  EXPECT_FALSE(eng::EventSystem::IsPointerOverUI(world, {kWidth / 2.0f, kHeight / 2.0f + 100.0f}));
}

}  // namespace
