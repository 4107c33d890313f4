// The spin blade from the game camera: four bright steel arms around a hub, red tips, and a red ring
// on the ground marking how far it reaches, next to a vehicle for scale.
#include <gtest/gtest.h>

#include <cmath>

#include "asset_look_fixture.h"

namespace {

using asset_look::AssetLook;
using asset_look::Describe;

class SpinBladeLook : public AssetLook {};

TEST_F(SpinBladeLook, SteelArmsAroundAHubWithRedTipsAndADangerRing) {
  ASSERT_NE(Load("SpinBlade", {0.0f, 0.0f, 0.0f}, 20.0f), nullptr) << Complaints();
  ASSERT_NE(Load("Vehicle", {-3.6f, 0.0f, -2.5f}, 30.0f), nullptr) << Complaints();
  LookAt({0.0f, 0.0f, 0.0f});
  const asset_look::Shot shot = Render("spin_blade");
  EXPECT_EQ(Complaints(), "");

  auto steel = [](eng::Color32 c) { return c.r > 150 && std::abs(c.r - c.g) < 20 && c.b >= c.g && c.b - c.r < 40; };
  for (int arm = 0; arm < 4; ++arm) {
    SCOPED_TRACE(arm);
    const float a = (20.0f + 90.0f * arm) * 3.14159265f / 180.0f;
    // Yaw turns +x toward -z; the middle of each arm lies 1.2 m out.
    const eng::Vec2 mid = ScreenOf({1.2f * std::cos(a), 0.45f, -1.2f * std::sin(a)});
    EXPECT_GT(shot.Count(mid.x, mid.y, 12, steel), 30) << "a steel arm, " << Describe(shot.At(mid.x, mid.y));
    const eng::Vec2 tip = ScreenOf({2.2f * std::cos(a), 0.45f, -2.2f * std::sin(a)});
    EXPECT_GT(shot.Count(tip.x, tip.y, 10, [](eng::Color32 c) { return asset_look::Reddish(c); }), 20)
        << "a red tip, " << Describe(shot.At(tip.x, tip.y));
  }
  // Between two arms the ground shows through the ring, tinted red.
  const float between = 65.0f * 3.14159265f / 180.0f;
  const eng::Vec2 ring = ScreenOf({1.8f * std::cos(between), 0.02f, -1.8f * std::sin(between)});
  EXPECT_GT(shot.Count(ring.x, ring.y, 6, [](eng::Color32 c) { return c.r > c.g + 40 && c.r > c.b + 40; }), 40)
      << "the danger ring, " << Describe(shot.At(ring.x, ring.y));
}

}  // namespace
