/*
 * Checks how a canvas scaler turns a screen size into a scale factor, and how a canvas uses that
 * factor for its size and for converting points. The scaler tests pass screen sizes in directly;
 * the canvas test sets the world's screen and reads through the canvas. No frames are run, so each
 * result must reflect the settings made just before it.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace {

using eng::CanvasScaler;
using eng::Vec2;

struct ScaleCase {
  const char* name;
  Vec2 screen;
  float match;
  float factor;
};

TEST(CanvasScaler, ScaleWithScreenSizeMatchesWidthHeightOrBoth) {
  // A match of 0 takes the width ratio and 1 the height ratio. Half way, the ratios 16/9 and 9/16
  // blend to exactly 1, as in a geometric mean; a plain average would give about 1.17.
  const ScaleCase cases[] = {
      {"half the reference, any match", {540, 960}, 0.0f, 0.5f},
      {"half the reference, match height", {540, 960}, 1.0f, 0.5f},
      {"reference itself", {1080, 1920}, 0.5f, 1.0f},
      {"wide screen matched by width", {1920, 1080}, 0.0f, 1920.0f / 1080.0f},
      {"wide screen matched by height", {1920, 1080}, 1.0f, 1080.0f / 1920.0f},
      {"wide screen half and half", {1920, 1080}, 0.5f, 1.0f},
      {"tall phone matched by width", {1080, 2340}, 0.0f, 1.0f},
      {"tall phone matched by height", {1080, 2340}, 1.0f, 2340.0f / 1920.0f},
  };
  eng::World world;
  auto* scaler = world.CreateNode("Canvas")->AddComponent<CanvasScaler>();
  scaler->SetReferenceResolution({1080, 1920});
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    scaler->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(scaler->ComputeScaleFactor(c.screen), c.factor, 1e-5f);
  }
}

TEST(CanvasScaler, ConstantPixelSizeIgnoresTheScreen) {
  eng::World world;
  auto* scaler = world.CreateNode("Canvas")->AddComponent<CanvasScaler>();
  scaler->SetScaleMode(eng::UiScaleMode::ConstantPixelSize);
  scaler->SetScaleFactor(2.0f);
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor({540, 960}), 2.0f);
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor({1920, 1080}), 2.0f);
}

TEST(CanvasScaler, DegenerateSizesScaleByOne) {
  eng::World world;
  auto* scaler = world.CreateNode("Canvas")->AddComponent<CanvasScaler>();
  // A zero width gives no usable ratio, and a zero reference would mean dividing by zero; both
  // fall back to 1.
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor({0, 960}), 1.0f);
  scaler->SetReferenceResolution({0, 0});
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor({540, 960}), 1.0f);
}

TEST(Canvas, SizeAndScreenPointsFollowTheScaler) {
  eng::World world;
  world.GetScreen().SetSize(1920, 1080);
  eng::Node* node = world.CreateNode("Canvas");
  auto* canvas = node->AddComponent<eng::Canvas>();
  auto* scaler = node->AddComponent<CanvasScaler>();
  scaler->SetReferenceResolution({1080, 1920});
  scaler->SetMatchWidthOrHeight(1.0f);
  // Matching by height gives 1080 / 1920 = 0.5625, and the canvas is the screen divided by that:
  // about 3413.3 by 1920 units.
  EXPECT_NEAR(canvas->Size().y, 1920.0f, 1e-3f);
  EXPECT_NEAR(canvas->Size().x, 1920.0f * 1920.0f / 1080.0f, 1e-2f);
  Vec2 p;
  ASSERT_TRUE(canvas->ScreenToCanvasPoint({960, 540}, p));
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
  EXPECT_NEAR(p.y, 0.0f, 1e-4f);
  ASSERT_TRUE(canvas->ScreenToCanvasPoint({0, 0}, p));
  // Canvas points are measured from the centre, so screen (0, 0) lies half a canvas to the left
  // and below, at about (-1706.7, -960).
  EXPECT_NEAR(p.x, -canvas->Size().x * 0.5f, 1e-2f);
  EXPECT_NEAR(p.y, -960.0f, 1e-2f);
  const Vec2 back = canvas->CanvasToScreenPoint(p);
  EXPECT_NEAR(back.x, 0.0f, 1e-3f);
  EXPECT_NEAR(back.y, 0.0f, 1e-3f);

  canvas->SetRenderMode(eng::CanvasRenderMode::WorldSpace);
  // In world space the conversion returns false, so callers must check the result before they use
  // the point.
  EXPECT_FALSE(canvas->ScreenToCanvasPoint({0, 0}, p));
}

}  // namespace
