// The debugger on a real host in a resized window: it stays within the game's rect, between the same
// bars as the game, rather than being laid out over the whole window and cut by the bars.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/app_host.h"
#include "framework/base/base_component.h"
#include "framework/base/game_entry.h"
#include "framework/components/debugger_component.h"
#include "support/pixel_readback.h"

namespace {

TEST(DebuggerLetterbox, AResizedWindowShowsTheDebuggerAtTheTopOfTheGameNotOfTheWindow) {
  // A 200 x 400 game shrunk to 100 x 300: the game is 100 x 200 with bars of 50 above and below.
  // Shrinking keeps the drawing inside the offscreen surface, which keeps its first size.
  eng::AppHost host({.width = 200, .height = 400, .headless = true, .clearColor = eng::Color(0, 1, 0, 1)});
  ASSERT_TRUE(host.Start());
  fw::FrameworkContext context;
  context.host = &host;
  fw::GameEntry::SetContext(context);
  eng::Node* node = host.GetWorld().CreateNode("GameFramework");
  node->AddComponent<fw::BaseComponent>();
  auto* debugger = node->AddComponent<fw::DebuggerComponent>();
  debugger->SetActiveWindow(true);
  SDL_SetWindowSize(host.Window(), 100, 300);
  ASSERT_EQ(host.RunFrames(3, 1.0f / 60.0f), 3);
  ASSERT_EQ(host.GameRect().y, 50);
  ASSERT_EQ(host.GameRect().height, 200);
  ASSERT_EQ(debugger->DrawnFrameCount(), 3);

  const testing_support::Pixels pixels = testing_support::ReadWindow(100, 300);
  ASSERT_EQ(pixels.width, 100);
  testing_support::SaveShot(pixels, "debugger_letterbox");
  auto green = [](int r, int g, int b) { return r < 10 && g > 245 && b < 10; };
  auto black = [](int r, int g, int b) { return r < 10 && g < 10 && b < 10; };
  auto window = [](int r, int g, int b) { return !(r < 10 && g > 245 && b < 10) && !(r < 10 && g < 10 && b < 10); };
  // The debugger window opens 8 points below the game's top edge (row 250 from the bottom): the
  // game shows above it, its title bar just below, and the bars stay black.
  const int top = 250;
  EXPECT_EQ(pixels.Count(20, top - 4, 90, top, green), 70 * 4) << "the game above the debugger";
  EXPECT_EQ(pixels.Count(20, top - 20, 90, top - 12, window), 70 * 8) << "the debugger's title bar";
  EXPECT_EQ(pixels.Count(0, top, 100, 300, black), 100 * 50) << "the bar above";
  EXPECT_EQ(pixels.Count(0, 0, 100, 50, black), 100 * 50) << "the bar below";

  host.GetWorld().DestroyImmediate(node);
  fw::GameEntry::SetContext({});
  host.Shutdown();
}

}  // namespace
