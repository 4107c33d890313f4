/*
 * Checks the easing curves first as plain functions of progress, then through a tween that sets no
 * ease. Fixed points pin the shape of each curve, while a sweep checks the ends, the clamping and
 * that no curve runs backwards.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

namespace {

using eng::Ease;
using eng::EaseValue;

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(Ease, ValuesAtKnownPoints) {
  // Worked by hand: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and InOutCubic at 0.25 is 4 *
  // 0.25^3 = 0.0625. The InOutFlash values fit (1 - cos(pi * t)) / 2.
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.25f},          {Ease::Linear, 0.5f, 0.5f},      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},          {Ease::OutQuad, 0.25f, 0.4375f}, {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},      {Ease::InCubic, 0.5f, 0.125f},   {Ease::InCubic, 0.2f, 0.008f},
      {Ease::OutCubic, 0.5f, 0.875f},        {Ease::OutCubic, 0.2f, 0.488f},  {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutCubic, 0.75f, 0.9375f},    {Ease::InOutFlash, 0.5f, 0.5f},  {Ease::InOutFlash, 0.25f, 0.1464466f},
      {Ease::InOutFlash, 0.75f, 0.8535534f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " t " << c.t;
  }
}

TEST(Ease, EveryCurveRunsFromZeroToOneAndClampsItsInput) {
  // This list is written out by hand, so a new curve is covered here after it is added.
  const Ease all[] = {Ease::Linear,  Ease::InQuad,   Ease::OutQuad,    Ease::InOutQuad,
                      Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InOutFlash};
  for (Ease e : all) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_FLOAT_EQ(EaseValue(e, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(EaseValue(e, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(EaseValue(e, -0.5f), 0.0f);
    EXPECT_FLOAT_EQ(EaseValue(e, 1.5f), 1.0f);
    float previous = 0.0f;
    for (int i = 1; i <= 20; ++i) {
      float v = EaseValue(e, i / 20.0f);
      EXPECT_GE(v, previous) << "not monotonic at " << i / 20.0f;
      previous = v;
    }
  }
}

TEST(Ease, TweenWithoutEaseUsesOutQuad) {
  eng::World world;
  float value = 0.0f;
  eng::TweenManager::Of(world).To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.4f);
  world.RunFrames(10, 0.02f);  // half way
  // OutQuad gives 0.75 at half time, where a linear tween would give 0.5 and fail.
  EXPECT_NEAR(value, EaseValue(Ease::OutQuad, 0.5f), 1e-4f);
  EXPECT_EQ(eng::kDefaultEase, Ease::OutQuad);
}

}  // namespace
