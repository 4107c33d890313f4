/*
 * Checks how layout groups size and place their children, and how a size fitter wraps a panel
 * around its text. Child makes a rect whose LayoutElement states the size it wants, UpdateLayout
 * runs the pass, and Corner turns the result into a position that does not depend on the pivot.
 * Parents have a centred pivot, so their coordinates run from minus half to plus half the size,
 * with y pointing up. Sizes and positions are valid only after UpdateLayout, while Compute can be
 * asked directly.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

namespace {

using eng::LayoutElement;
using eng::RectTransform;
using eng::Vec2;
using ui_test::MakeRect;

class LayoutGroupTest : public ::testing::Test {
 protected:
  void SetUp() override { canvas = ui_test::MakeCanvas(world, eng::CanvasRenderMode::ScreenSpaceOverlay); }
  // The 10 x 10 size and the centred anchors are only a start; the group replaces them. With flexW
  // left at -1 the child takes no share of the spare width.
  RectTransform* Child(RectTransform* parent, const char* name, float prefW, float prefH, float flexW = -1) {
    auto* rt = MakeRect(parent->GetNode(), name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* e = rt->GetNode().AddComponent<LayoutElement>();
    e->SetPreferredWidth(prefW);
    e->SetPreferredHeight(prefH);
    e->SetFlexibleWidth(flexW);
    return rt;
  }
  // Lower-left corner of a child in its parent's space.
  static Vec2 Corner(const RectTransform* rt) {
    const eng::Vec3 p = rt->GetNode().LocalPosition();
    // The local position is where the pivot sits, and Rect() is measured from the pivot, so their
    // sum is the corner. A 100 x 50 child with a centred pivot at (-140, 255) gives (-190, 230).
    return Vec2(p.x, p.y) + rt->Rect().Min();
  }
  eng::World world;
  eng::Canvas* canvas = nullptr;
};

TEST_F(LayoutGroupTest, VerticalGroupStacksChildrenFromTheTop) {
  // 400 x 600, pivot at the centre: x -200..200, y -300..300.
  auto* column = MakeRect(canvas->GetNode(), "Column", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 600});
  auto* group = column->GetNode().AddComponent<eng::VerticalLayoutGroup>();
  // By the checks below, the 10s are the horizontal padding and the 20s the vertical one.
  group->SetPadding({10, 10, 20, 20});
  group->SetSpacing(5);
  RectTransform* a = Child(column, "A", 100, 50);
  RectTransform* b = Child(column, "B", 200, 70);
  RectTransform* hidden = Child(column, "Hidden", 100, 500);
  // If it still counted, this child would add 500 and one more spacing of 5 to the column's
  // preferred height.
  hidden->GetNode().SetActive(false);
  canvas->UpdateLayout();
  EXPECT_EQ(a->Size(), Vec2(100, 50));
  EXPECT_EQ(b->Size(), Vec2(200, 70));
  // The x is the left edge plus padding, -200 + 10. The y values work down from the top: 230 for
  // A, then 155 for B after the spacing and its own height.
  EXPECT_EQ(Corner(a), Vec2(-190, 300 - 20 - 50));
  EXPECT_EQ(Corner(b), Vec2(-190, 300 - 20 - 50 - 5 - 70));
  // Axis 1 is the height, where children and spacing add up to 165. Axis 0 is the width, where
  // only the widest child counts: 10 + 200 + 10 = 220.
  EXPECT_EQ(group->Compute(1).preferred, 20 + 50 + 5 + 70 + 20);
  EXPECT_EQ(group->Compute(0).preferred, 10 + 200 + 10);
}

TEST_F(LayoutGroupTest, HorizontalGroupAlignsAndGrowsFlexibleChildren) {
  auto* row = MakeRect(canvas->GetNode(), "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 100});
  auto* group = row->GetNode().AddComponent<eng::HorizontalLayoutGroup>();
  group->SetChildAlignment(eng::TextAnchor::MiddleCenter);
  RectTransform* coin = Child(row, "Coin", 80, 80);
  RectTransform* money = Child(row, "Money", 120, 60);
  canvas->UpdateLayout();
  // 200 of content centred in 500: starts at -250 + 150.
  EXPECT_EQ(Corner(coin), Vec2(-100, -40));
  EXPECT_EQ(Corner(money), Vec2(-20, -30));
  // A flexible child takes the spare room, so nothing is centred any more.
  money->GetNode().GetComponent<LayoutElement>()->SetFlexibleWidth(1);
  canvas->UpdateLayout();
  EXPECT_EQ(Corner(coin), Vec2(-250, -40));
  // Money wanted 120 but gets its share of the spare room on top: 120 + 300 = 420.
  EXPECT_EQ(money->Size().x, 500 - 80);
}

TEST_F(LayoutGroupTest, ToastSizesToItsTextUpToAMaximumWidth) {
  // A toast: a panel that fits a padded text whose preferred width is capped at 500.
  auto* panel = MakeRect(canvas->GetNode(), "Toast", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  auto* group = panel->GetNode().AddComponent<eng::VerticalLayoutGroup>();
  group->SetPadding({30, 30, 20, 20});
  // The group works out what the panel needs, and the fitter makes the panel that size on both
  // axes. Without it the panel would stay at 10 x 10.
  auto* fitter = panel->GetNode().AddComponent<eng::ContentSizeFitter>();
  fitter->SetHorizontalFit(eng::FitMode::PreferredSize);
  fitter->SetVerticalFit(eng::FitMode::PreferredSize);
  auto* label = MakeRect(panel->GetNode(), "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  auto* text = label->GetNode().AddComponent<eng::Text>();
  text->SetFontSize(40);
  auto* element = label->GetNode().AddComponent<LayoutElement>();

  struct Case {
    const char* content;
    bool capped;
  };
  for (const Case c : {Case{"Insufficient Ore.", false},
                       Case{"A much longer message that cannot fit on one line of the toast", true}}) {
    SCOPED_TRACE(c.content);
    text->SetText(c.content);
    // The text has to be set first, since PreferredWidth measures the current string. The cap is
    // what forces the long message to wrap.
    element->SetPreferredWidth(std::min(500.0f, text->PreferredWidth()));
    canvas->UpdateLayout();
    const float width = label->Size().x;
    if (c.capped) {
      EXPECT_FLOAT_EQ(width, 500.0f);
      // Wrapping shows that the height was worked out for the capped width and not for the
      // unwrapped text.
      EXPECT_GT(text->Layout().lineCount, 1);
    } else {
      EXPECT_NEAR(width, text->PreferredWidth(), 1e-3f);
      EXPECT_LT(width, 500.0f);
      EXPECT_EQ(text->Layout().lineCount, 1);
    }
    // The padding adds 30 + 30 across and 20 + 20 up and down.
    EXPECT_NEAR(panel->Size().x, width + 60.0f, 1e-3f);
    EXPECT_NEAR(panel->Size().y, text->Layout().height + 40.0f, 1e-3f);
  }
}

TEST_F(LayoutGroupTest, IgnoredOrDisabledElementsStayOutOrAskNothing) {
  auto* row = MakeRect(canvas->GetNode(), "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 100});
  auto* group = row->GetNode().AddComponent<eng::HorizontalLayoutGroup>();
  RectTransform* a = Child(row, "A", 100, 50);
  RectTransform* badge = Child(row, "Badge", 300, 50);
  // Out of the layout altogether: its 300 does not count towards the row, and the position set by
  // hand survives the pass.
  badge->GetNode().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
  badge->SetAnchoredPosition({7, 7});
  canvas->UpdateLayout();
  EXPECT_EQ(group->Compute(0).preferred, 100);
  EXPECT_EQ(badge->AnchoredPosition(), Vec2(7, 7));
  // Unlike the badge, A stays in the row, but with its element off nothing asks for any width, so
  // the sum falls from 100 to 0.
  a->GetNode().GetComponent<LayoutElement>()->SetEnabled(false);
  EXPECT_EQ(group->Compute(0).preferred, 0);
}

}  // namespace
