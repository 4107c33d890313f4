// The splash of the start scene drawn offscreen the way the game draws it (saved as splash.png under
// ORE_TEST_SHOTS), with its title checked on the pixels.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/render_system.h"
#include "game/core/builtin_view_component.h"
#include "game/core/gf.h"
#include "scene_fixture.h"
#include "support/offscreen_gl.h"
#include "support/pixel_readback.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

using testing_support::Pixels;

// One context for the whole program: the UI's GL objects belong to the context they were made in.
class SplashLook : public scenes_test::SceneFixture {
 protected:
  void SetUp() override {
    const testing_support::OffscreenGl& gl = testing_support::SharedOffscreenGl(kWidth, kHeight);
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    scenes_test::SceneFixture::SetUp();
  }
};

TEST_F(SplashLook, ShowsTheTitleOverAWarmBackground) {
  world->GetScreen().SetSize(kWidth, kHeight);
  eng::RenderSystem::Of(*world);
  ASSERT_NE(Build("Start"), nullptr) << Complaints();
  Frame();
  ASSERT_NE(game::GF::BuiltinView, nullptr);
  game::GF::BuiltinView->ShowSplash(0.5f);
  Frame();
  Frame();
  const Pixels px = testing_support::ReadWindow(kWidth, kHeight);
  testing_support::SaveShot(px, "splash");

  auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 230; };
  auto outline = [](int r, int g, int b) { return r < 120 && g < 70 && b < 50; };
  // The title's rect: centred across, 37 % up the screen, 130 canvas units (65 pixels) either side.
  const int titleY = static_cast<int>(0.37f * kHeight);
  const int titleWhite = px.Count(40, titleY - 65, kWidth - 40, titleY + 65, white);
  const int titleOutline = px.Count(40, titleY - 65, kWidth - 40, titleY + 65, outline);
  EXPECT_GT(titleWhite, 2000) << "white letters of \"Ore Rush\"";
  EXPECT_GT(titleOutline, 400) << "their dark outline";
  // Between the subtitle and the loading text there is only background.
  EXPECT_EQ(px.Count(0, static_cast<int>(0.2f * kHeight), kWidth, static_cast<int>(0.255f * kHeight), white), 0);

  // Warm throughout, lighter towards the bottom.
  const std::uint8_t* top = px.At(20, kHeight - 20);
  const std::uint8_t* bottom = px.At(20, 20);
  EXPECT_GT(top[0], top[1]);
  EXPECT_GT(top[1], top[2]);
  EXPECT_GT(bottom[0], bottom[2]);
  EXPECT_GT(bottom[1], top[1]) << "the gradient brightens downwards";
}

TEST_F(SplashLook, TipsDialogShowsNoOnTheLeftAndYesOnTheRight) {
  world->GetScreen().SetSize(kWidth, kHeight);
  eng::RenderSystem::Of(*world);
  ASSERT_NE(Build("Start"), nullptr) << Complaints();
  Frame();
  ASSERT_NE(game::GF::BuiltinView, nullptr);
  game::GF::BuiltinView->HideSplash(0.0f);
  game::GF::BuiltinView->ShowTips(
      "Network", "No connection.\nCheck your network and try again.", "Retry", "Quit", [] {}, [] {});
  Frame();
  const Pixels px = testing_support::ReadWindow(kWidth, kHeight);
  testing_support::SaveShot(px, "tips_dialog");

  auto red = [](int r, int g, int b) { return r > 170 && g < 110 && b < 100; };
  auto green = [](int r, int g, int b) { return g > 150 && r < 110 && b < 130; };
  // The button row: 350 pixels up, the no button's centre 165 pixels from the left, the yes button's 375.
  EXPECT_GT(px.Count(95, 320, 235, 380, red), 3000);
  EXPECT_EQ(px.Count(305, 320, 445, 380, red), 0);
  EXPECT_GT(px.Count(305, 320, 445, 380, green), 3000);
  EXPECT_EQ(px.Count(95, 320, 235, 380, green), 0);
}

}  // namespace
