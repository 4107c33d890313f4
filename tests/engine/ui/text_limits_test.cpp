// Texts far longer than a screen: cut to the glyph limit with one warning per text and drawn;
// and a glyph atlas that stops growing when full.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/text_mesh.h"
#include "engine/ui/ui_renderer.h"
#include "ui_test_support.h"

namespace {

using eng::kMaxTextGlyphs;

// `count` characters: words of Latin letters and Chinese characters.
std::string LongText(size_t count) {
  const std::string words[] = {"ore ", "rush ", "矿石 ", "<color=red>gem</color> "};
  std::string text;
  size_t chars = 0;
  for (size_t i = 0; chars < count; ++i) {
    const std::string& w = words[i % 4];
    const size_t n = i % 4 == 2 ? 3 : i % 4 == 3 ? 4 : w.size();
    if (chars + n > count) {
      text.append(count - chars, 'x');
      break;
    }
    text += w;
    chars += n;
  }
  return text;
}

class TextLimits : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ui_test::Gl().Ok()) << ui_test::Gl().Error(); }
  eng::World world;
};

TEST_F(TextLimits, ALabelOf100kGlyphsIsCutToTheLimitAndDrawn) {
  eng::Canvas* canvas = ui_test::MakeCanvas(world, eng::CanvasRenderMode::ScreenSpaceCamera);
  auto* rt = ui_test::MakeRect(canvas->GetNode(), "Story", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* text = rt->GetNode().AddComponent<eng::Text>();
  text->SetFontSize(24);
  eng::LogCapture log;
  text->SetText(LongText(100000));
  ui_test::DrawWorld(world, ui_test::PerspectiveContext());
  EXPECT_LE(text->Layout().glyphs.size(), kMaxTextGlyphs);
  EXPECT_GT(text->Layout().glyphs.size(), kMaxTextGlyphs / 2);
  EXPECT_TRUE(log.Contains("Text of 'Story' has 100000 characters, more than the 4096 a text lays out; the rest is cut",
                           eng::LogLevel::Warning));
  EXPECT_EQ(ui_test::ReadPixels().Count(0, 0, ui_test::kWidth, ui_test::kHeight,
                                        [](int r, int g, int b) { return r + g + b > 600; }) > 1000,
            true);

  // Laid out again (a new colour, other frames) the same text says nothing more; a new text does.
  text->SetColor({1.0f, 1.0f, 0.0f, 1.0f});
  ui_test::DrawWorld(world, ui_test::PerspectiveContext());
  ui_test::DrawWorld(world, ui_test::PerspectiveContext());
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
  text->SetText(LongText(5000));
  ui_test::DrawWorld(world, ui_test::PerspectiveContext());
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("has 5000 characters", eng::LogLevel::Warning));
  // Up to the limit nothing is cut.
  text->SetText(LongText(kMaxTextGlyphs));
  ui_test::DrawWorld(world, ui_test::PerspectiveContext());
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
}

TEST_F(TextLimits, AWorldTextIsCutTheSameWay) {
  eng::Node* node = world.CreateNode("Banner");
  auto* mesh = node->AddComponent<eng::TextMesh>();
  eng::LogCapture log;
  mesh->SetText(LongText(20000));
  const eng::Vec2 size = mesh->WorldSize();
  EXPECT_GT(size.x, 0.0f);
  EXPECT_TRUE(log.Contains("Text of 'Banner' has 20000 characters", eng::LogLevel::Warning));
}

TEST(GlyphAtlas, AFullAtlasRefusesNewGlyphsWithOneWarning) {
  eng::GlyphAtlas atlas;
  eng::GlyphAtlas::Slot slot;
  eng::LogCapture log;
  for (size_t i = 0; i < eng::GlyphAtlas::kMaxPages; ++i) ASSERT_TRUE(atlas.Allocate(1000, 1000, slot)) << i;
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(atlas.Allocate(1000, 1000, slot));
  EXPECT_EQ(atlas.PageCount(), eng::GlyphAtlas::kMaxPages);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("Glyph atlas is full", eng::LogLevel::Warning));
}

// Thousands of distinct Chinese characters at the largest raster size would take well over a
// hundred pages; the font's atlas stops at its limit and the glyphs past it draw as nothing.
TEST(GlyphAtlas, ManyLargeGlyphsStopAtTheLimit) {
  auto font = eng::Font::FromFiles(eng::Font::DefaultFaces());
  ASSERT_TRUE(font->Ok());
  eng::LogCapture log;
  int blank = 0;
  for (char32_t c = 0x4E00; c < 0x4E00 + 1500; ++c) {
    if (!font->Raster(font->Char(c), 256).page) ++blank;
  }
  EXPECT_EQ(font->AtlasPageCount(), eng::GlyphAtlas::kMaxPages);
  EXPECT_GT(blank, 0);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
}

}  // namespace
