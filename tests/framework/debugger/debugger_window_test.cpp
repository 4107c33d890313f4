/*
 * Runs the debugger component in a bare world and checks what it draws and what it gathers. The
 * fixture renders into an offscreen GL surface and reads the pixels back, so a test steps a frame
 * first and counts lit pixels afterwards. The last test leaves the GL context out and looks only
 * at the counters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/window_target.h"
#include "framework/base/base_component.h"
#include "framework/base/game_entry.h"
#include "framework/components/debugger_component.h"
#include "support/offscreen_gl.h"
#include "support/pixel_readback.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

class DebuggerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    world = std::make_unique<eng::World>();
    world->GetScreen().SetSize(kWidth, kHeight);
    eng::Node* node = world->CreateNode("GameFramework");
    node->AddComponent<fw::BaseComponent>();
    debugger = node->AddComponent<fw::DebuggerComponent>();
  }
  void TearDown() override { world.reset(); }

  // A frame drawn from black, as the host starts every frame.
  void Frame() {
    eng::ClearWindow(kWidth, kHeight, eng::Color::Black());
    world->Step(1.0f / 60.0f);
  }
  // Pixels of the top-left quarter, where the window opens, that are not black.
  int LitPixels() {
    const testing_support::Pixels pixels = testing_support::ReadWindow(kWidth, kHeight);
    EXPECT_FALSE(pixels.rgba.empty());
    // Row 0 is the bottom of the picture, so rows 120 to 240 are its upper half.
    return pixels.Count(0, kHeight / 2, kWidth / 2, kHeight, [](int r, int g, int b) { return r + g + b > 0; });
  }

  // Declared before the world so that it outlives it: TearDown drops the world, with the debugger
  // in it, while the GL context still exists.
  testing_support::OffscreenGl gl{kWidth, kHeight};
  std::unique_ptr<eng::World> world;
  fw::DebuggerComponent* debugger = nullptr;
};

TEST_F(DebuggerWindow, DrawsOnlyWhileActive) {
  Frame();
  EXPECT_EQ(debugger->DrawnFrameCount(), 0);
  EXPECT_EQ(LitPixels(), 0);

  debugger->SetActiveWindow(true);
  debugger->SetWindowScale(1.5f);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(debugger->DrawnFrameCount(), 3);
  EXPECT_GT(LitPixels(), 1000);

  debugger->SetActiveWindow(false);
  Frame();
  // Frame clears to black first, so the window drawn earlier leaves no pixels behind and 0 means
  // nothing was drawn now.
  EXPECT_EQ(LitPixels(), 0);
}

TEST_F(DebuggerWindow, ConsoleAndFrameTimesFillFromTheFramework) {
  eng::Log::Info("Exit Time:{0}", "2024-05-01 10:00:00");
  for (int i = 0; i < 5; ++i) Frame();
  const auto lines = debugger->Console().Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text, "Exit Time:2024-05-01 10:00:00");
  EXPECT_EQ(debugger->FrameTimes().Count(), 5u);
  EXPECT_NEAR(debugger->FrameTimes().FramesPerSecond(), 60.0f, 0.1f);
}

TEST(DebuggerWithoutGl, AnActiveWindowWithoutContextDrawsNothingAndKeepsWorking) {
  eng::World world;
  eng::Node* node = world.CreateNode("GameFramework");
  node->AddComponent<fw::BaseComponent>();
  auto* debugger = node->AddComponent<fw::DebuggerComponent>();
  debugger->SetActiveWindow(true);
  world.RunFrames(3, 1.0f / 60.0f);
  // Drawing is skipped but frame times are still sampled: 0 drawn frames beside 3 measured ones.
  EXPECT_EQ(debugger->DrawnFrameCount(), 0);
  EXPECT_EQ(debugger->FrameTimes().Count(), 3u);
}

}  // namespace
