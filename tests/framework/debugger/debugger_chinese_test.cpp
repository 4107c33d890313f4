// Chinese log lines in the debugger's console: the common characters are in its font atlas beside
// the Latin face, and a Chinese line draws its own glyphs rather than ImGui's "?" for each.
#include <gtest/gtest.h>

#include <imgui.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/window_target.h"
#include "engine/ui/font.h"
#include "framework/base/base_component.h"
#include "framework/components/debugger_component.h"
#include "framework/debugger/debugger_fonts.h"
#include "support/offscreen_gl.h"
#include "support/pixel_readback.h"

namespace {

constexpr const char32_t* kChinese = U"初始化游戏设置矿石";

struct AtlasCase {
  const char* name;
  std::string cjkFacePath;
  bool chinese;
};

TEST(DebuggerFonts, TheCommonChineseCharactersJoinTheLatinFaceInOneSmallAtlas) {
  const AtlasCase cases[] = {
      {"the game's Chinese face", eng::Font::kCjkFacePath, true},
      {"no such face", "/no/such/face.ttc", false},
  };
  for (const AtlasCase& c : cases) {
    ImGuiContext* context = ImGui::CreateContext();
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    EXPECT_EQ(fw::LoadDebuggerFonts(atlas, c.cjkFacePath), c.chinese) << c.name;
    ASSERT_EQ(atlas.Fonts.Size, 1) << c.name << ": merged into the Latin face, not a font of its own";
    const ImFont& font = *atlas.Fonts[0];
    EXPECT_NE(font.FindGlyphNoFallback('A'), nullptr) << c.name;
    for (const char32_t* ch = kChinese; *ch; ++ch) {
      EXPECT_EQ(font.FindGlyphNoFallback(static_cast<ImWchar>(*ch)) != nullptr, c.chinese)
          << c.name << ": U+" << std::hex << static_cast<unsigned>(*ch);
    }
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    ASSERT_NE(pixels, nullptr) << c.name;
    // The whole CJK range would need several 4096-texel pages; the common set fits one of 1024.
    EXPECT_LE(width, 1024) << c.name;
    EXPECT_LE(height, 1024) << c.name;
    RecordProperty(c.chinese ? "atlas_with_chinese" : "atlas_latin_only",
                   std::to_string(width) + "x" + std::to_string(height));
    ImGui::DestroyContext(context);
  }
}

constexpr int kWidth = 400;
constexpr int kHeight = 480;

// Lit pixels of the debugger window after a few frames that show `line` in its console.
int LitPixelsShowing(const std::string& line) {
  eng::World world;
  world.GetScreen().SetSize(kWidth, kHeight);
  eng::Node* node = world.CreateNode("GameFramework");
  node->AddComponent<fw::BaseComponent>();
  auto* debugger = node->AddComponent<fw::DebuggerComponent>();
  debugger->SetActiveWindow(true);
  eng::Log::Info("{}", line);
  for (int i = 0; i < 3; ++i) {
    eng::ClearWindow(kWidth, kHeight, eng::Color::Black());
    world.Step(1.0f / 60.0f);
  }
  EXPECT_EQ(debugger->DrawnFrameCount(), 3);
  const testing_support::Pixels pixels = testing_support::ReadWindow(kWidth, kHeight);
  EXPECT_FALSE(pixels.rgba.empty());
  testing_support::SaveShot(pixels, "debugger_chinese");
  return pixels.Count(0, 0, kWidth, kHeight, [](int r, int g, int b) { return r > 100 && g > 100 && b > 100; });
}

TEST(DebuggerConsoleText, AChineseLineDrawsItsOwnGlyphsNotQuestionMarks) {
  testing_support::OffscreenGl gl(kWidth, kHeight);
  ASSERT_TRUE(gl.Ok()) << gl.Error();
  // Each glyph ImGui lacks draws as its "?", so without the Chinese face both lines draw alike.
  const int marks = LitPixelsShowing("Lunch:?????????.");
  const int chinese = LitPixelsShowing("Lunch:初始化游戏设置矿石.");
  EXPECT_GT(chinese, marks + 9 * 20) << "nine Chinese glyphs draw far more strokes than nine '?'";
}

}  // namespace
