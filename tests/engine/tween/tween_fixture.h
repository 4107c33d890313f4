// A world driven on a virtual clock of 0.02 s frames, with its tween manager and a float to animate.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

namespace tween_test {

inline constexpr float kFrame = 0.02f;

class TweenTest : public ::testing::Test {
 protected:
  void Frames(int n) { world.RunFrames(n, kFrame); }
  // A tween of `value`, linear so that progress reads straight off it.
  eng::Tween TweenValue(float end, float duration) {
    return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration)
        .SetEase(eng::Ease::Linear);
  }

  eng::World world;
  eng::TweenManager& tweens = eng::TweenManager::Of(world);
  float value = 0.0f;
};

inline void ExpectNear(const eng::Vec3& actual, const eng::Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace tween_test
