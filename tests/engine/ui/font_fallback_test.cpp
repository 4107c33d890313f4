// Damaged and missing font files: refused, replaced by a face from the stand-in folder that has the
// character the lost face was there for, or, with no face at all, a font that is not Ok().
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"
#include "support/temp_folder.h"
#include "ui_test_support.h"

namespace {

using eng::Font;
namespace fs = std::filesystem;

constexpr const char* kRegularLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Reads the whole file unchanged. A file that cannot be opened gives an empty string rather than
// an error.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each byte is made unsigned before it is widened: where char is signed, a byte of 0x80 would
// otherwise become 0xFFFFFF80 and overwrite the higher bytes. For example 00 01 02 80 reads as
// 0x00010280. The caller must make sure that four bytes exist from that position.
std::uint32_t BigEndian32(const std::string& b, size_t at) {
  return (std::uint32_t{static_cast<std::uint8_t>(b[at])} << 24) |
         (std::uint32_t{static_cast<std::uint8_t>(b[at + 1])} << 16) |
         (std::uint32_t{static_cast<std::uint8_t>(b[at + 2])} << 8) |
         std::uint32_t{static_cast<std::uint8_t>(b[at + 3])};
}

// The game's Latin face with its outlines zeroed: FreeType still opens it, and every glyph is empty.
std::string WithoutOutlines() {
  std::string ttf = FileBytes(Font::kLatinFacePath);
  // A TrueType file stores its number of tables in bytes 4 and 5, high byte first.
  const int tables = (static_cast<std::uint8_t>(ttf[4]) << 8) | static_cast<std::uint8_t>(ttf[5]);
  for (int i = 0; i < tables; ++i) {
    // The table records follow a 12-byte header at 16 bytes each: tag, checksum, offset, length.
    // Record 2 starts at 44, with its offset at 52 and its length at 56.
    const size_t record = 12 + 16 * static_cast<size_t>(i);
    if (ttf.compare(record, 4, "glyf") != 0) continue;
    // Only the outline data is overwritten. The file's length, its table records and its character
    // map stay as they were, so the damage shows only when a glyph is drawn.
    std::memset(&ttf[BigEndian32(ttf, record + 8)], 0, BigEndian32(ttf, record + 12));
  }
  return ttf;
}

class FontFallback : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kRegularLatin));
    // The faces go one level below the root that the tests pass in, so the search has to look into
    // subfolders.
    fs::create_directories(standIns.PathOf("truetype"));
    fs::copy_file(kRegularLatin, standIns.PathOf("truetype/DejaVuSans.ttf"));
    fs::copy_file(Font::kCjkFacePath, standIns.PathOf("truetype/wqy-microhei.ttc"));
  }
  testing_support::TempFolder damaged{"_damaged"};
  testing_support::TempFolder standIns{"_stand_ins"};
  testing_support::TempFolder empty{"_empty"};
};

TEST_F(FontFallback, ADamagedOrMissingFaceIsReplacedByAStandIn) {
  struct Case {
    const char* name;
    std::string bytes;
    bool write = true;
  };
  const Case cases[] = {
      {"missing", "", false},
      {"empty", ""},
      {"not a font", "this is not a font file, it is a note"},
      {"cut short", FileBytes(Font::kLatinFacePath).substr(0, 2000)},
      {"no outlines", WithoutOutlines()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = damaged.PathOf(std::string(c.name) + ".ttf");
    if (c.write) damaged.Write(std::string(c.name) + ".ttf", c.bytes);
    {
      // Without stand-ins the face is refused, not kept as a font that draws nothing.
      eng::LogCapture log;
      EXPECT_FALSE(Font::FromFiles({path})->Ok());
      EXPECT_TRUE(log.Contains("Font '" + path + "' cannot be read", eng::LogLevel::Error));
    }
    // A fresh capture, as the one above ended with its block: the checks below see only what this
    // load logs.
    eng::LogCapture log;
    // Each entry pairs a file with a character that its replacement must be able to show.
    auto font = Font::FromFaceFiles({{path, U'A'}}, standIns.Root());
    ASSERT_TRUE(font->Ok());
    EXPECT_EQ(font->FaceCount(), 1u);
    EXPECT_TRUE(log.Contains("Font '" + standIns.PathOf("truetype/DejaVuSans.ttf") + "' stands in for '" + path + "'",
                             eng::LogLevel::Warning));
    EXPECT_FALSE(log.Contains("No font under", eng::LogLevel::Error));
    const Font::CharInfo& a = font->Char(U'A');
    // Glyph 0 is the font's "missing character" glyph, so any other number means that the face
    // really maps the letter.
    EXPECT_NE(a.glyph, 0u);
    // A mapped letter is not enough, since the face without outlines maps it too; a raster page
    // shows that there is something to draw.
    EXPECT_NE(font->Raster(a, 32).page, nullptr);
  }
}

TEST_F(FontFallback, TheStandInHasTheCharacterTheLostFaceWasThereFor) {
  // DejaVu Sans comes first in the folder's order but has no Chinese: WenQuanYi stands in.
  auto font = Font::FromFaceFiles({{Font::kLatinFacePath, U'A'}, {damaged.PathOf("gone.ttc"), U'矿'}}, standIns.Root());
  ASSERT_EQ(font->FaceCount(), 2u);
  const Font::CharInfo& ore = font->Char(U'矿');
  EXPECT_EQ(ore.face, 1);
  EXPECT_NE(font->Raster(ore, 32).page, nullptr);
}

TEST_F(FontFallback, WithNoFaceAtAllTheFontIsNotOk) {
  eng::LogCapture log;
  auto font =
      Font::FromFaceFiles({{damaged.PathOf("gone.ttf"), U'A'}, {damaged.PathOf("gone.ttc"), U'矿'}}, empty.Root());
  // A font object is returned even in this case, so callers have to ask Ok() and not test for
  // null.
  EXPECT_FALSE(font->Ok());
  EXPECT_TRUE(log.Contains("No font under '" + empty.Root() + "' stands in for", eng::LogLevel::Error));
}

// The world's default font with its Latin face damaged still shows a label: real pixels.
TEST_F(FontFallback, ALabelDrawsWithTheStandInOfADamagedDefaultFace) {
  ASSERT_TRUE(ui_test::Gl().Ok()) << ui_test::Gl().Error();
  damaged.Write("DejaVuSans-Bold.ttf", WithoutOutlines());
  eng::World world;
  // The faces are chosen before any text exists, so the label never loads the usual ones.
  eng::UiRenderer::Of(world).SetDefaultFaces(
      {{damaged.PathOf("DejaVuSans-Bold.ttf"), U'A'}, {Font::kCjkFacePath, U'矿'}}, standIns.Root());
  eng::Canvas* canvas = ui_test::MakeCanvas(world, eng::CanvasRenderMode::ScreenSpaceCamera);
  auto* rt = ui_test::MakeRect(canvas->GetNode(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 200});
  auto* text = rt->GetNode().AddComponent<eng::Text>();
  text->SetText("Ore Rush");
  text->SetFontSize(110);
  text->SetAlignment(eng::TextAnchor::MiddleCenter);
  ui_test::DrawWorld(world, ui_test::PerspectiveContext());
  const ui_test::Pixels px = ui_test::ReadPixels();
  ui_test::SavePng(px, "font_stand_in");
  // The three channels add up to at most 765, so this counts nearly white pixels: 210 in each
  // gives 630 and counts, 190 gives 570 and does not.
  EXPECT_GT(px.Count(0, 0, ui_test::kWidth, ui_test::kHeight, [](int r, int g, int b) { return r + g + b > 600; }),
            800);
}

}  // namespace
