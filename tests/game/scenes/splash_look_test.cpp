// The splash of the start scene drawn offscreen the way the game draws it (scene_shots/splash.png),
// with its title checked on the pixels.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/render/render_system.h"
#include "game/shell/gf.h"
#include "game/ui/builtin_view_component.h"
#include "scene_fixture.h"
#include "support/offscreen_gl.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Pixels {
  std::vector<std::uint8_t> rgba;  // rows from the bottom, as GL reads them
  const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * kWidth + x) * 4]; }
  int Count(int x0, int y0, int x1, int y1, const std::function<bool(int, int, int)>& pred) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::uint8_t* p = At(x, y);
        if (pred(p[0], p[1], p[2])) ++n;
      }
    }
    return n;
  }
};

Pixels ReadBackBuffer() {
  Pixels p;
  p.rgba.resize(static_cast<size_t>(kWidth) * kHeight * 4);
  glFinish();
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  return p;
}

void SavePng(const Pixels& p, const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const int stride = kWidth * 4;
  stbi_write_png(path.c_str(), kWidth, kHeight, 4, p.rgba.data() + static_cast<size_t>(kHeight - 1) * stride, -stride);
}

// One context for the whole program: UI GL objects belong to the context they were made in.
bool HaveGl() {
  static const auto gl = std::make_unique<testing_support::OffscreenGl>(kWidth, kHeight);
  return gl->Ok();
}

class SplashLook : public scenes_test::SceneFixture {};

TEST_F(SplashLook, ShowsTheTitleOverAWarmBackground) {
  if (!HaveGl()) GTEST_SKIP() << "no GL context";
  world->GetScreen().SetSize(kWidth, kHeight);
  eng::RenderSystem::Of(*world);
  ASSERT_NE(Build("Start"), nullptr) << Complaints();
  Frame();
  ASSERT_NE(game::GF::BuiltinView, nullptr);
  game::GF::BuiltinView->ShowSplash(0.5f);
  Frame();
  Frame();
  const Pixels px = ReadBackBuffer();
  SavePng(px, "scene_shots/splash.png");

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
  if (!HaveGl()) GTEST_SKIP() << "no GL context";
  world->GetScreen().SetSize(kWidth, kHeight);
  eng::RenderSystem::Of(*world);
  ASSERT_NE(Build("Start"), nullptr) << Complaints();
  Frame();
  ASSERT_NE(game::GF::BuiltinView, nullptr);
  game::GF::BuiltinView->HideSplash(0.0f);
  game::GF::BuiltinView->ShowTips(
      "Network", "No connection.\nCheck your network and try again.", "Retry", "Quit", [] {}, [] {});
  Frame();
  const Pixels px = ReadBackBuffer();
  SavePng(px, "scene_shots/tips_dialog.png");

  auto red = [](int r, int g, int b) { return r > 170 && g < 110 && b < 100; };
  auto green = [](int r, int g, int b) { return g > 150 && r < 110 && b < 130; };
  // The button row: 350 pixels up, the no button's centre 165 pixels from the left, the yes button's 375.
  EXPECT_GT(px.Count(95, 320, 235, 380, red), 3000);
  EXPECT_EQ(px.Count(305, 320, 445, 380, red), 0);
  EXPECT_GT(px.Count(305, 320, 445, 380, green), 3000);
  EXPECT_EQ(px.Count(95, 320, 235, 380, green), 0);
}

}  // namespace
