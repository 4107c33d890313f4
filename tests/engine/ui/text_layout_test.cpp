/*
 * Lays out strings with LayoutText and checks the result as plain numbers: pen positions, line
 * counts, block size and the font size chosen, with nothing drawn. The fixture gives each test its
 * own settings with the default faces at size 40, so a test can change them freely. Coordinates
 * run upwards: a rect's top is y plus height, and a later line has a smaller pen y. The last two
 * tests, like the one on face fallback, leave layout aside and ask the font itself about its atlas
 * pages and raster sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace {

using eng::Font;
using eng::LayoutText;
using eng::TextAnchor;
using eng::TextLayoutResult;
using eng::TextSettings;
using eng::UiRect;

struct TextLayoutFixture : ::testing::Test {
  TextSettings settings;
  void SetUp() override {
    settings.font = Font::FromFiles(Font::DefaultFaces());
    // A fatal failure in SetUp keeps the test body from running on a font that did not load.
    ASSERT_TRUE(settings.font->Ok());
    settings.fontSize = 40.0f;
  }
  // Baselines of the lines, top first.
  static std::vector<float> Baselines(const TextLayoutResult& r) {
    // The set merges equal values, so a line counts once only if its glyphs share exactly the same
    // pen y. Sorting from the greatest down puts the top line first, as y grows upwards.
    std::set<float, std::greater<>> ys;
    for (const auto& g : r.glyphs) ys.insert(g.pen.y);
    return {ys.begin(), ys.end()};
  }
};

TEST_F(TextLayoutFixture, FallsBackPerCharacterToTheCjkFace) {
  Font& font = *settings.font;
  EXPECT_EQ(font.FaceCount(), 2u);
  EXPECT_EQ(font.Char(U'O').face, 0);
  EXPECT_NE(font.Char(U'O').glyph, 0u);
  EXPECT_EQ(font.Char(U'矿').face, 1);
  EXPECT_NE(font.Char(U'矿').glyph, 0u);
  // Latin advances are proportional; CJK ideographs are about one em.
  EXPECT_LT(font.Char(U'i').advance, font.Char(U'W').advance);
  EXPECT_NEAR(font.Char(U'石').advance, 1.0f, 0.1f);
}

TEST_F(TextLayoutFixture, AlignmentPlacesTheBlockInTheRect) {
  const UiRect rect{-200, -100, 400, 200};
  struct Case {
    TextAnchor anchor;
    float leftFraction;  // where the line starts in the spare width
    float topFraction;   // where the block starts in the spare height, from the top
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0.0f, 0.0f},  {TextAnchor::MiddleCenter, 0.5f, 0.5f},
      {TextAnchor::LowerRight, 1.0f, 1.0f}, {TextAnchor::UpperRight, 1.0f, 0.0f},
      {TextAnchor::LowerLeft, 0.0f, 1.0f},  {TextAnchor::MiddleLeft, 0.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    settings.alignment = c.anchor;
    const TextLayoutResult r = LayoutText("Ore Rush", settings, rect);
    ASSERT_EQ(r.lineCount, 1);
    ASSERT_FALSE(r.glyphs.empty());
    EXPECT_NEAR(r.glyphs.front().pen.x, rect.x + (rect.width - r.width) * c.leftFraction, 1e-3f);
    // For MiddleCenter this is 100 - (200 - height) / 2, half the block's height above the rect's
    // centre. The pen stands on the baseline, one ascender below that top.
    const float top = rect.y + rect.height - (rect.height - r.height) * c.topFraction;
    EXPECT_NEAR(r.glyphs.front().pen.y, top - settings.font->Ascender() * 40.0f, 1e-3f);
  }
}

TEST_F(TextLayoutFixture, WrapsAtSpacesAndKeepsLinesInsideTheWidth) {
  const UiRect rect{0, 0, 260, 500};
  const TextLayoutResult r = LayoutText("Insufficient ore for the next level", settings, rect);
  EXPECT_GT(r.lineCount, 1);
  EXPECT_LE(r.width, rect.width);
  EXPECT_EQ(static_cast<int>(Baselines(r).size()), r.lineCount);
  // 12 + 3 + 3 + 3 + 4 + 5 letters; spaces yield no glyph, whether they end a line or not.
  EXPECT_EQ(r.glyphs.size(), 30u);  // every letter, no space
  settings.wrap = false;
  EXPECT_EQ(LayoutText("Insufficient ore for the next level", settings, rect).lineCount, 1);
}

TEST_F(TextLayoutFixture, BreaksInsideAWordOnlyWhenItIsWiderThanTheRect) {
  const UiRect rect{0, 0, 100, 500};
  const TextLayoutResult r = LayoutText("WWWWWWWW", settings, rect);
  EXPECT_GT(r.lineCount, 2);
  EXPECT_LE(r.width, rect.width);
  EXPECT_EQ(r.glyphs.size(), 8u);  // nothing lost
}

TEST_F(TextLayoutFixture, CjkBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
  // About 3 ideographs fit on a 130-wide line at size 40.
  const UiRect rect{0, 0, 130, 500};
  // Seven characters: with three to a line, a plain break after the sixth would leave the full
  // stop to open the third line.
  const TextLayoutResult r = LayoutText("矿石矿石矿石。", settings, rect);
  EXPECT_GE(r.lineCount, 2);
  // The full stop stays with the character before it rather than opening a line.
  float lastY = 1e9f;
  for (const auto& g : r.glyphs) {
    // Glyphs come line by line, so a changed pen y marks the first glyph of a line. The huge
    // starting value makes the very first glyph count as one too.
    if (g.pen.y != lastY) {
      EXPECT_NE(g.info.glyph, settings.font->Char(U'。').glyph) << "a line starts with the full stop";
      lastY = g.pen.y;
    }
  }
}

TEST_F(TextLayoutFixture, NewlinesAndLineSpacing) {
  const UiRect rect{0, 0, 1000, 1000};
  const TextLayoutResult one = LayoutText("MAX\nLEVEL", settings, rect);
  ASSERT_EQ(one.lineCount, 2);
  const auto b1 = Baselines(one);
  settings.lineSpacing = 2.0f;
  const TextLayoutResult two = LayoutText("MAX\nLEVEL", settings, rect);
  const auto b2 = Baselines(two);
  ASSERT_EQ(b1.size(), 2u);
  ASSERT_EQ(b2.size(), 2u);
  EXPECT_NEAR(b1[0] - b1[1], settings.font->LineHeight() * 40.0f, 1e-3f);
  EXPECT_NEAR(b2[0] - b2[1], 2.0f * (b1[0] - b1[1]), 1e-3f);
  EXPECT_GT(two.height, one.height);
}

TEST_F(TextLayoutFixture, RichSizeMakesItsLineTaller) {
  const UiRect rect{0, 0, 1000, 1000};
  const TextLayoutResult plain = LayoutText("Enjoying?\nTap a star", settings, rect);
  const TextLayoutResult rich = LayoutText("Enjoying?\n<size=20>Tap a star</size>", settings, rect);
  EXPECT_LT(rich.height, plain.height);
  for (const auto& g : rich.glyphs) {
    // Below the top baseline means on the second line, the one inside the size tag.
    if (g.pen.y < Baselines(rich).front()) {
      EXPECT_FLOAT_EQ(g.size, 20.0f);
    }
  }
}

TEST_F(TextLayoutFixture, BestFitPicksTheLargestSizeThatFits) {
  settings.bestFit = true;
  settings.minSize = 10.0f;
  settings.maxSize = 80.0f;
  const UiRect small{0, 0, 200, 60};
  const TextLayoutResult r = LayoutText("Insufficient Ore.", settings, small);
  EXPECT_LT(r.fontSize, 80.0f);
  EXPECT_GE(r.fontSize, 10.0f);
  EXPECT_LE(r.width, small.width + 1e-3f);
  EXPECT_LE(r.height, small.height + 1e-3f);
  // One size larger would not fit.
  settings.bestFit = false;
  // The found size is fixed and raised by one with best fit off, so the search has to come within
  // one unit of the largest size that fits.
  settings.fontSize = r.fontSize + 1.0f;
  const TextLayoutResult bigger = LayoutText("Insufficient Ore.", settings, small);
  EXPECT_TRUE(bigger.width > small.width || bigger.height > small.height);

  settings.bestFit = true;
  settings.fontSize = 40.0f;
  // Best fit may also grow the text: the result is maxSize, not the fontSize of 40.
  EXPECT_FLOAT_EQ(LayoutText("Hi", settings, UiRect{0, 0, 1000, 1000}).fontSize, 80.0f);
}

TEST_F(TextLayoutFixture, UnreadableFontLaysOutNothing) {
  eng::LogCapture log;
  settings.font = Font::FromFiles({"/no/such/font.ttf"});
  EXPECT_FALSE(settings.font->Ok());
  EXPECT_TRUE(log.Contains("/no/such/font.ttf", eng::LogLevel::Error));
  const TextLayoutResult r = LayoutText("Ore Rush", settings, UiRect{0, 0, 100, 100});
  EXPECT_TRUE(r.glyphs.empty());
  EXPECT_EQ(r.lineCount, 0);
}

TEST(FontAtlas, OpensMorePagesWhenOneIsFull) {
  // A font of its own, so the shared default font's atlas stays small for the other tests.
  auto font = Font::FromFiles({"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"});
  ASSERT_TRUE(font->Ok());
  // About 256-texel ideographs: a 1024-texel page holds a few dozen.
  int drawn = 0;
  for (char32_t c = 0x4E00; c < 0x4E00 + 60; ++c) {
    const Font::RasterGlyph& g = font->Raster(font->Char(c), 256);
    // Either dimension will do, because the first character, U+4E00, is a single flat stroke: wide
    // but very low. A glyph without a page is not counted.
    if (g.page && (g.width > 100 || g.height > 100)) ++drawn;
  }
  EXPECT_EQ(drawn, 60);
  EXPECT_GT(font->AtlasPageCount(), 1u);
}

TEST(FontRasterSize, StepsCoverEverySizeFromAbove) {
  int previous = 0;
  for (float px = 1.0f; px <= 300.0f; px += 0.5f) {
    const int size = Font::RasterSizeFor(px);
    // Rasterising at or above the wanted size means glyphs are scaled down, up to the cap of 256;
    // a 300 pixel text may get 256.
    EXPECT_GE(size, std::min(px, 256.0f)) << px;
    EXPECT_GE(size, previous);
    // The upper bound limits wasted texels to about 13 percent plus rounding. Below 8 pixels it
    // stays that of 8, so at 1 pixel a size of up to 10 passes.
    EXPECT_LE(size, std::max(8.0f, std::min(px, 256.0f)) * 1.13f + 1.0f) << px;
    previous = size;
  }
}

}  // namespace
