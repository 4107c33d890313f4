#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/base/base_component.h"
#include "framework/base/game_entry.h"
#include "framework/components/debugger_component.h"
#include "support/offscreen_gl.h"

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
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    world->Step(1.0f / 60.0f);
    glFinish();
  }
  // Pixels of the top-left quarter, where the window opens, that are not black.
  int LitPixels() {
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth * kHeight * 4));
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    for (int y = kHeight / 2; y < kHeight; ++y) {
      for (int x = 0; x < kWidth / 2; ++x) {
        const unsigned char* p = &pixels[static_cast<size_t>((y * kWidth + x) * 4)];
        if (p[0] + p[1] + p[2] > 0) ++lit;
      }
    }
    return lit;
  }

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
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  debugger->SetActiveWindow(false);
  Frame();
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
  EXPECT_EQ(debugger->DrawnFrameCount(), 0);
  EXPECT_EQ(debugger->FrameTimes().Count(), 3u);
}

}  // namespace
