#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_geometry.h"
#include "ui_test_support.h"

namespace {

using eng::Joystick;
using eng::Vec2;
using ui_test::Frame;

// A joystick listening on the whole 540 x 960 screen; its background is 320 units (160 pixels)
// across, so the radius is 80 pixels.
class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = ui_test::MakeCanvas(world, eng::CanvasRenderMode::ScreenSpaceCamera);
    auto* area = ui_test::MakeRect(canvas->GetNode(), "Joystick", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    stick = area->GetNode().AddComponent<Joystick>();
    Frame(world);
  }
  void Press(Vec2 p) {
    Frame(world, [p](eng::Input& in) { in.PointerPressed(p); });
  }
  void Drag(Vec2 p) {
    Frame(world, [p](eng::Input& in) { in.PointerMoved(p); });
  }
  void Release(Vec2 p) {
    Frame(world, [p](eng::Input& in) { in.PointerReleased(p); });
  }
  // The background has a group of its own, apart from the one behind Opacity(). This one goes up
  // and down with the touch, while the other fades the joystick as a whole.
  float BackgroundAlpha() const { return stick->Background()->GetNode().GetComponent<eng::CanvasGroup>()->Alpha(); }

  eng::World world;
  eng::Canvas* canvas = nullptr;
  Joystick* stick = nullptr;
};

TEST_F(JoystickTest, DragAxesClampToTheRadius) {
  const Vec2 down{300, 300};
  // One press serves every case. Offsets count from this point and not from the previous drag, so
  // the order of the cases does not matter.
  Press(down);
  ASSERT_TRUE(stick->Pressed());
  struct Case {
    const char* name;
    Vec2 offset;  // pixels from the press
    Vec2 axes;
  };
  // Half up is 40 / 80 = 0.5. Past the rim the length is cut to 1 and the direction kept, so
  // (-200, -200) gives -0.707 on both axes and not -1. The offset (4, -3) is 5 pixels long, about
  // 0.06 of the radius, and counts as rest.
  const Case cases[] = {
      {"fully right", {80, 0}, {1, 0}},
      {"far right", {400, 0}, {1, 0}},
      {"half up", {0, 40}, {0, 0.5f}},
      {"fully left", {-80, 0}, {-1, 0}},
      {"down-left diagonal past the rim", {-200, -200}, {-0.70710678f, -0.70710678f}},
      {"inside the dead zone", {4, -3}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drag(down + c.offset);
    EXPECT_NEAR(stick->Horizontal(), c.axes.x, 1e-3f);
    EXPECT_NEAR(stick->Vertical(), c.axes.y, 1e-3f);
  }
}

TEST_F(JoystickTest, FloatingBaseAppearsUnderTheThumbAndGoesHomeOnRelease) {
  Frame(world);
  // Kept to compare with after the release, when the base must be back here.
  const Vec2 home = stick->ScreenPosition();
  EXPECT_NEAR(home.y, 0.2f * 960.0f, 1e-2f);  // the default base sits a fifth up the area
  EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.0f);
  Press({400, 700});
  // The alpha is already up in the frame of the press, while the position is read one frame later.
  EXPECT_FLOAT_EQ(BackgroundAlpha(), 1.0f);
  Frame(world);
  EXPECT_NEAR(stick->ScreenPosition().x, 400.0f, 1e-2f);
  EXPECT_NEAR(stick->ScreenPosition().y, 700.0f, 1e-2f);
  Drag({480, 700});
  EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-3f);
  Frame(world);
  // The handle follows, 80 pixels right of the base.
  Vec2 handleScreen;
  // Asserted, because handleScreen is worth reading only if the conversion succeeded.
  ASSERT_TRUE(eng::LocalToScreenPoint(stick->Handle()->GetNode(), stick->Handle()->Rect().Center(), handleScreen));
  EXPECT_NEAR(handleScreen.x, 480.0f, 1e-2f);
  Release({480, 700});
  EXPECT_FALSE(stick->Pressed());
  EXPECT_EQ(stick->Direction(), Vec2(0.0f));
  EXPECT_FLOAT_EQ(BackgroundAlpha(), 0.0f);
  Frame(world);
  EXPECT_NEAR(stick->ScreenPosition().x, home.x, 1e-2f);
  EXPECT_NEAR(stick->ScreenPosition().y, home.y, 1e-2f);
}

TEST_F(JoystickTest, PressOnOtherUiDoesNotMoveTheStick) {
  int clicks = 0;
  auto* rt = ui_test::MakeRect(canvas->GetNode(), "Upgrade", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  rt->GetNode().AddComponent<eng::Image>();
  rt->GetNode().AddComponent<eng::Button>()->OnClick().AddListener([&] { ++clicks; });
  Press({270, 480});
  // 80 pixels to the right: had the joystick taken the press, this would read as fully right.
  Drag({350, 480});
  EXPECT_FALSE(stick->Pressed());
  EXPECT_EQ(stick->Direction(), Vec2(0.0f));
  Release({350, 480});
  EXPECT_EQ(clicks, 0);  // released off the button
  EXPECT_EQ(stick->Direction(), Vec2(0.0f));
}

// A press whose first drag comes in its own frame: the UI judges it where it went down.
TEST_F(JoystickTest, APressOnAButtonDraggedOffInItsFrameStaysTheButtons) {
  auto* rt = ui_test::MakeRect(canvas->GetNode(), "Upgrade", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  rt->GetNode().AddComponent<eng::Image>();
  rt->GetNode().AddComponent<eng::Button>();
  Frame(world, [](eng::Input& in) {
    in.PointerPressed({270, 480});
    in.PointerMoved({270, 300});
  });
  Drag({270, 200});
  EXPECT_FALSE(stick->Pressed());
  EXPECT_EQ(stick->Direction(), Vec2(0.0f));
  // And the other way round: a press beside the button dragged onto it at once steers.
  Release({270, 200});
  Frame(world, [](eng::Input& in) {
    in.PointerPressed({270, 300});
    in.PointerMoved({270, 480});
  });
  EXPECT_TRUE(stick->Pressed());
  Frame(world);
  EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-3f);
}

// The stick comes on under a finger that is already down (the level starts while it is held).
TEST_F(JoystickTest, APressHeldWhenTheStickIsEnabledSteersIt) {
  stick->SetEnabled(false);
  Press({300, 300});
  Drag({310, 300});
  stick->SetEnabled(true);
  Drag({320, 300});
  ASSERT_TRUE(stick->Pressed());
  EXPECT_NEAR(stick->ScreenPosition().x, 320.0f, 1e-2f);
  Drag({400, 300});
  EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-3f);
  Release({400, 300});
  EXPECT_FALSE(stick->Pressed());
  // A held press that went down on a button stays the button's.
  auto* rt = ui_test::MakeRect(canvas->GetNode(), "Upgrade", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  rt->GetNode().AddComponent<eng::Image>();
  rt->GetNode().AddComponent<eng::Button>();
  stick->SetEnabled(false);
  Press({270, 480});
  stick->SetEnabled(true);
  Drag({270, 200});
  EXPECT_FALSE(stick->Pressed());
}

TEST_F(JoystickTest, PressOutsideItsAreaIsIgnored) {
  auto* area = stick->GetNode().GetComponent<eng::RectTransform>();
  area->SetAnchors({0, 0}, {1, 0.5f});  // the lower half only
  // The area now ends at pixel 480, so 800 lies above it and the 200 used below lies inside.
  Press({270, 800});
  EXPECT_FALSE(stick->Pressed());
  // Ends the ignored touch, so that the next press is a new one.
  Release({270, 800});
  Press({270, 200});
  EXPECT_TRUE(stick->Pressed());
}

TEST_F(JoystickTest, KeyboardDrivesTheAxesWhenNoTouchSteers) {
  // The axes stay set over later frames until they are set again, which is why they are back after
  // the release below with no new call.
  Frame(world, [](eng::Input& in) { in.SetKeyAxes({1, 0}); });
  EXPECT_EQ(stick->Direction(), Vec2(1, 0));
  // A touch wins over the keys while it lasts.
  Press({300, 300});
  // The touch has no offset yet, and its zero still overrides the keys.
  EXPECT_EQ(stick->Direction(), Vec2(0, 0));
  Drag({300, 380});
  EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-3f);
  Release({300, 380});
  EXPECT_EQ(stick->Direction(), Vec2(1, 0));
  Frame(world, [](eng::Input& in) { in.SetKeyAxes({0, 0}); });
  EXPECT_EQ(stick->Direction(), Vec2(0, 0));
}

TEST_F(JoystickTest, DisablingReleasesAndOpacityIsTheGroupAlpha) {
  Press({300, 300});
  Drag({380, 300});
  ASSERT_NEAR(stick->Horizontal(), 1.0f, 1e-3f);
  // Switched off while the touch is still down; the joystick has to let go by itself, as no
  // release has come.
  stick->GetNode().SetActive(false);
  EXPECT_FALSE(stick->Pressed());
  EXPECT_EQ(stick->Direction(), Vec2(0.0f));
  Drag({300, 300});
  EXPECT_EQ(stick->Direction(), Vec2(0.0f));  // no longer fed
  // Set while the node is inactive, so opacity must not depend on a running frame.
  stick->SetOpacity(0.0f);
  EXPECT_FLOAT_EQ(stick->Opacity(), 0.0f);
  EXPECT_FLOAT_EQ(stick->Group()->Alpha(), 0.0f);
  stick->GetNode().SetActive(true);
  stick->SetOpacity(1.0f);
  // The old pointer is still down from the first press. It has to go up before a new press can
  // show that the joystick works again.
  Release({300, 300});
  Press({200, 200});
  Drag({120, 200});
  EXPECT_NEAR(stick->Horizontal(), -1.0f, 1e-3f);
}

TEST_F(JoystickTest, WorldPositionIsTheBaseCentreOnTheCameraCanvas) {
  const eng::RenderContext ctx = ui_test::PerspectiveContext({0, 0, 0}, 60.0f);
  canvas->Draw(ctx);  // places the canvas in front of the camera
  // A press at the screen centre brings the floating base there, and the frame after it lays the
  // base out before its world position is read.
  Press({270, 480});
  Frame(world);
  // The base sits on the screen centre, which is the canvas plane's centre straight ahead.
  const eng::Vec3 p = stick->WorldPosition();
  EXPECT_NEAR(p.x, 0.0f, 1e-3f);
  EXPECT_NEAR(p.y, 0.0f, 1e-3f);
  // The camera is at the origin, so the depth equals the canvas's plane distance.
  EXPECT_NEAR(p.z, canvas->PlaneDistance(), 1e-2f);
}

}  // namespace
