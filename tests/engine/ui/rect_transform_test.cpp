/*
 * Checks the arithmetic that turns anchors, pivot, anchored position and size delta into a rect
 * and a node position. The size is the anchor span times the parent's size plus the size delta;
 * the position is the anchor point plus the anchored position. Size and offsets follow their
 * inputs at once, while the node's own position changes only when ApplyLayout, or the canvas's
 * UpdateLayout, runs. The last test takes the same rules through a whole canvas down to screen
 * pixels.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui_test_support.h"

namespace {

using eng::RectTransform;
using eng::UiRect;
using eng::Vec2;
using eng::Vec3;

// A 400 x 200 parent rect with its pivot at its centre (x -200..200, y -100..100).
struct ParentFixture : ::testing::Test {
  eng::World world;
  RectTransform* parent = nullptr;
  void SetUp() override {
    eng::Node* root = world.CreateNode("Root");
    // The root has no parent rect to stretch in, so its size delta is its size.
    parent = RectTransform::Of(*root);
    parent->SetSizeDelta({400.0f, 200.0f});
  }
  // A new child starts with its anchors and pivot at the centre, so its anchored position equals
  // its local position until a test changes them.
  RectTransform* Child() { return RectTransform::CreateChild(parent->GetNode(), "Child"); }
};

struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  // Given as x, y, width, height and measured from the pivot: a centred pivot on 100 x 50 gives
  // -50, -25.
  UiRect rect;    // expected rect in the child's own space
  Vec2 position;  // expected local position (pivot in the parent's space)
};

TEST_F(ParentFixture, AnchorsPivotAndSizeGiveRectAndPosition) {
  // Two cases traced: for the lower-left corner the anchor point is (-200, -100), and adding (10,
  // 20) gives (-190, -80). For the left half the span is 0.5 * 400 = 200 wide, and its middle lies
  // at x = -100.
  const AnchorCase cases[] = {
      {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {0, 0}},
      {"moved from centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {30, -10},
       {100, 50},
       {-50, -25, 100, 50},
       {30, -10}},
      {"lower-left corner, pivot lower-left",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {100, 50},
       {0, 0, 100, 50},
       {-190, -80}},
      {"upper-right corner, pivot upper-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {60, 40},
       {-60, -40, 60, 40},
       {190, 90}},
      {"stretch all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}},
      {"stretch with 20 margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {-180, -80, 360, 160}, {0, 0}},
      {"top bar: stretch width, 80 tall", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {-200, -80, 400, 80}, {0, 100}},
      {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-100, -100, 200, 200}, {-100, 0}},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case adds another child to the same parent. That is harmless, since siblings do not
    // affect each other without a layout group.
    RectTransform* rt = Child();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.anchoredPosition);
    rt->SetSizeDelta(c.sizeDelta);
    rt->ApplyLayout();
    const UiRect r = rt->Rect();
    EXPECT_FLOAT_EQ(r.x, c.rect.x);
    EXPECT_FLOAT_EQ(r.y, c.rect.y);
    EXPECT_FLOAT_EQ(r.width, c.rect.width);
    EXPECT_FLOAT_EQ(r.height, c.rect.height);
    EXPECT_FLOAT_EQ(rt->GetNode().LocalPosition().x, c.position.x);
    EXPECT_FLOAT_EQ(rt->GetNode().LocalPosition().y, c.position.y);
  }
}

TEST_F(ParentFixture, StretchedChildFollowsParentResize) {
  RectTransform* rt = Child();
  rt->Stretch();
  // Offsets run from the anchors to the rect's own corners, so a margin is positive at the lower
  // left and negative at the upper right.
  rt->SetOffsetMin({10, 10});
  rt->SetOffsetMax({-10, -10});
  EXPECT_EQ(rt->Size(), Vec2(380, 180));
  // No ApplyLayout follows: Size() works from the parent's current size. The margins stay and the
  // size takes up the change, 600 - 20 and 300 - 20.
  parent->SetSizeDelta({600, 300});
  EXPECT_EQ(rt->Size(), Vec2(580, 280));
  EXPECT_EQ(rt->OffsetMin(), Vec2(10, 10));
  EXPECT_EQ(rt->OffsetMax(), Vec2(-10, -10));
}

TEST_F(ParentFixture, SetSizeAccountsForAnchorSpan) {
  RectTransform* rt = Child();
  rt->SetAnchors({0, 0}, {0.5f, 1});
  // The anchors already span 200 x 200 of the parent, so the size delta has to make up the
  // difference: 150 - 200 = -50 and 120 - 200 = -80.
  rt->SetSize({150, 120});
  EXPECT_EQ(rt->Size(), Vec2(150, 120));
  EXPECT_EQ(rt->SizeDelta(), Vec2(-50, -80));
}

TEST_F(ParentFixture, MovingTheNodeChangesAnchoredPosition) {
  RectTransform* rt = Child();
  rt->SetAnchoredPosition({5, 5});
  rt->ApplyLayout();
  // A tween or game code moving the node itself: the layout must keep the move, not undo it.
  rt->GetNode().SetLocalPosition({50, 60, 3});
  // The move is read back as an anchored position even before the next layout.
  EXPECT_EQ(rt->AnchoredPosition(), Vec2(50, 60));
  rt->ApplyLayout();
  EXPECT_EQ(rt->GetNode().LocalPosition(), Vec3(50, 60, 3));
  // And the other way round: a new anchored position moves the node at the next layout.
  rt->SetAnchoredPosition({-20, 0});
  rt->ApplyLayout();
  // The z of 3 from the earlier move survives, because layout sets x and y only.
  EXPECT_EQ(rt->GetNode().LocalPosition(), Vec3(-20, 0, 3));
}

TEST_F(ParentFixture, WorldCornersFollowNodeTransforms) {
  parent->GetNode().SetLocalPosition({1000, 0, 0});
  parent->GetNode().SetLocalScale({2, 2, 1});
  RectTransform* rt = Child();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({10, 20});
  rt->ApplyLayout();
  // The order is lower left, upper left, upper right, lower right.
  const auto corners = rt->WorldCorners();
  // Lower-left of the parent is (-200, -100) locally: (600, -200) in the world at scale 2.
  EXPECT_EQ(corners[0], Vec3(600, -200, 0));
  EXPECT_EQ(corners[1], Vec3(600, -160, 0));
  EXPECT_EQ(corners[2], Vec3(620, -160, 0));
  EXPECT_EQ(corners[3], Vec3(620, -200, 0));
  EXPECT_EQ(rt->WorldCenter(), Vec3(610, -180, 0));
}

TEST(CanvasLayout, NestedRectsAreLaidOutFromTheScreenSizedRoot) {
  eng::World world;
  eng::Canvas* canvas = ui_test::MakeCanvas(world, eng::CanvasRenderMode::ScreenSpaceOverlay);
  RectTransform* bar = ui_test::MakeRect(canvas->GetNode(), "TopBar", {0, 1}, {1, 1}, {0, 0}, {0, 200});
  // The bar hangs down from the top edge, y 1720..1920. With a centred pivot half of it would
  // stick out above the screen.
  bar->SetPivot({0.5f, 1});
  RectTransform* button = ui_test::MakeRect(bar->GetNode(), "Settings", {1, 0.5f}, {1, 0.5f}, {-100, 0}, {120, 120});
  canvas->UpdateLayout();
  // 540 x 960 pixels at scale 0.5 is a 1080 x 1920 canvas; overlay world space is screen pixels.
  EXPECT_EQ(canvas->Size(), Vec2(1080, 1920));
  const Vec3 centre = button->WorldCenter();
  // The button is 100 in from the right edge and at mid-height of the 200 unit bar, so its centre
  // is (980, 1820) in canvas units and (490, 910) in pixels.
  EXPECT_FLOAT_EQ(centre.x, (1080.0f - 100.0f) * 0.5f);
  EXPECT_FLOAT_EQ(centre.y, (1920.0f - 100.0f) * 0.5f);
}

}  // namespace
