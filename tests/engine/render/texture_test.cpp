// Textures from image files and from pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/png_file.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"

namespace {

// The bytes of a PNG file made by the engine's own writer.
std::vector<std::uint8_t> EncodePng(int w, int h, const std::vector<eng::Color32>& topDownPixels) {
  const auto path = std::filesystem::temp_directory_path() / ("orerush_texture_" + std::to_string(::getpid()) + ".png");
  std::vector<std::uint8_t> rgba(topDownPixels.size() * 4);
  std::memcpy(rgba.data(), topDownPixels.data(), rgba.size());
  if (!eng::WritePng(path.string(), w, h, rgba)) return {};
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return bytes;
}

TEST(Texture2D, PngRowsAreTurnedBottomUp) {
  // A 2 x 2 picture: red and green on top, blue and white below.
  const std::vector<eng::Color32> topDown = {
      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 128}};
  auto t = eng::Texture2D::FromImageBytes(EncodePng(2, 2, topDown), "test.png");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Width(), 2);
  EXPECT_EQ(t->Height(), 2);
  EXPECT_EQ(t->GetPixel(0, 1), (eng::Color32{255, 0, 0, 255}));
  EXPECT_EQ(t->GetPixel(1, 1), (eng::Color32{0, 255, 0, 255}));
  EXPECT_EQ(t->GetPixel(0, 0), (eng::Color32{0, 0, 255, 255}));
  EXPECT_EQ(t->GetPixel(1, 0), (eng::Color32{255, 255, 255, 128}));
}

TEST(Texture2D, BadInputIsRefusedWithAnError) {
  struct Case {
    const char* name;
    std::shared_ptr<eng::Texture2D> (*make)();
  };
  const Case cases[] = {
      {"not an image",
       [] {
         const std::vector<std::uint8_t> junk = {1, 2, 3, 4, 5, 6, 7, 8};
         return eng::Texture2D::FromImageBytes(junk, "junk");
       }},
      {"no bytes", [] { return eng::Texture2D::FromImageBytes({}, "empty"); }},
      {"missing file", [] { return eng::Texture2D::Load("/nonexistent/ore.png"); }},
      {"pixels short of the size", [] { return eng::Texture2D::FromPixels(4, 4, std::vector<eng::Color32>(15)); }},
      {"no size", [] { return eng::Texture2D::FromPixels(0, 3, {}); }},
  };
  for (const Case& c : cases) {
    eng::LogCapture log;
    EXPECT_EQ(c.make(), nullptr) << c.name;
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1) << c.name;
  }
}

// Found by the image fuzzer: these 75 bytes declare 8 x 16711431 pixels, and decoding allocated
// 551 MB for them before finding the pixel data short. The header is now read first.
TEST(Texture2D, HostileImagesAreRefusedBeforeTheyAreDecoded) {
  const std::vector<std::uint8_t> png = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
      0x08, 0x00, 0xfe, 0xff, 0x07, 0x08, 0x06, 0x00, 0x00, 0x00, 0xc4, 0x0f, 0xbe, 0x8b, 0x00, 0x00, 0x00, 0x12, 0x49,
      0x44, 0x41, 0x54, 0x78, 0x9c, 0xa5, 0xc7, 0xee, 0x5e, 0x0e, 0xe0, 0xe0, 0x99, 0x18, 0x19, 0x0a, 0x04, 0x42, 0x09,
      0x99, 0x31, 0xd9, 0x21, 0x19, 0x86, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  {
    eng::LogCapture log;
    EXPECT_EQ(eng::Texture2D::FromImageBytes(png, "huge.png"), nullptr);
    EXPECT_TRUE(log.Contains("Texture 'huge.png' is refused: it declares 8 x 16711431 pixels", eng::LogLevel::Error));
  }
  // Also found by the image fuzzer: a 4 x 4 PNG with a chunk that declares over a gigabyte, which the
  // decoder allocated before reading it.
  const std::vector<std::uint8_t> longChunk = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
      0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00, 0x8c, 0x9a, 0xc1, 0xa2, 0x49, 0x00, 0x00, 0x00, 0x49,
      0x44, 0x41, 0x54, 0x78, 0x9c, 0x01, 0x63, 0x38, 0x15, 0x0c, 0xa8, 0x04, 0x00, 0x7d, 0x14, 0x0c, 0x81, 0xab, 0x88,
      0xff, 0x10, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0x04, 0x00, 0xae, 0x42, 0x60, 0x82};
  {
    eng::LogCapture log;
    EXPECT_EQ(eng::Texture2D::FromImageBytes(longChunk, "chunk.png"), nullptr);
    EXPECT_TRUE(log.Contains("Texture 'chunk.png' is refused: a chunk declares", eng::LogLevel::Error));
  }
  // And a 17-byte JPEG whose Huffman code counts add up past 256: the decoder wrote beyond its tables
  // (UBSan sees it). Images are PNGs only, so it is no image at all.
  const std::vector<std::uint8_t> jpeg = {0xff, 0xd8, 0xff, 0xc4, 0x01, 0x00, 0x00, 0xff, 0xd8,
                                          0xff, 0xe8, 0xec, 0x00, 0x2d, 0x01, 0x00, 0x26};
  {
    eng::LogCapture log;
    EXPECT_EQ(eng::Texture2D::FromImageBytes(jpeg, "tables.jpg"), nullptr);
    EXPECT_TRUE(log.Contains("Texture 'tables.jpg' is refused: not an image: no PNG signature", eng::LogLevel::Error));
  }
  // The widest image allowed still decodes; one pixel more is refused.
  const int side = eng::Texture2D::kMaxImageSide;
  auto widest = eng::Texture2D::FromImageBytes(EncodePng(side, 1, std::vector<eng::Color32>(side)), "widest.png");
  ASSERT_NE(widest, nullptr);
  EXPECT_EQ(widest->Width(), side);
  EXPECT_NE(eng::Texture2D::ImageSizeProblem(EncodePng(side + 1, 1, std::vector<eng::Color32>(side + 1))), "");
}

// A PNG signature and a header chunk declaring `w` x `h`, and nothing after: all that a size check
// may read.
std::vector<std::uint8_t> PngHeader(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {w, h}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // 8-bit RGBA, then a CRC nobody reads first
  return bytes;
}

// The decoder refuses some of these sizes itself, but its format probe then says "unknown image type":
// the header is read first so that the message says what the file declares and what the limit is.
TEST(Texture2D, ImageHeaderSizesAreCheckedBeforeDecoding) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;  // what the error says after "Texture '<name>' is refused: "
  };
  const Case cases[] = {
      {"square.png", PngHeader(20000, 20000),
       "it declares 20000 x 20000 pixels; an image may have at most 8192 per side and 16777216 in all"},
      {"wide.png", PngHeader(8193, 1), "it declares 8193 x 1 pixels; an image may have at most 8192 per side"},
      {"tall.png", PngHeader(1, 4000000000u), "it declares 1 x 4000000000 pixels"},
      {"many.png", PngHeader(4097, 4097),
       "it declares 4097 x 4097 pixels; an image may have at most 8192 per side and 16777216 in all"},
      {"empty.png", PngHeader(0, 16), "it declares 0 x 16 pixels"},
      {"text.png", {'h', 'e', 'l', 'l', 'o', ' ', 'o', 'r', 'e', '!'}, "not an image: no PNG signature"},
      {"headless.png",
       {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82},
       "not an image: the PNG has no header chunk"},
  };
  for (const Case& c : cases) {
    eng::LogCapture log;
    EXPECT_EQ(eng::Texture2D::FromImageBytes(c.bytes, c.name), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(std::string("Texture '") + c.name + "' is refused: " + c.message, eng::LogLevel::Error))
        << c.name << ": " << (log.Entries().empty() ? "nothing logged" : log.Entries().back().text);
  }
}

TEST(Texture2D, SolidColoursAreSharedWithinTheirAssetsAndPixelEditsStayInside) {
  eng::RenderAssets assets;
  EXPECT_EQ(assets.Solid(eng::Color::Red()), assets.Solid(eng::Color(1, 0, 0, 1)));
  EXPECT_EQ(assets.Solid(eng::Color::Red()), assets.Solid(eng::Color(1.001f, 0, 0, 1)));  // equal in 8 bits
  EXPECT_NE(assets.Solid(eng::Color::Red()), assets.White());
  EXPECT_EQ(assets.White()->GetPixel(0, 0), (eng::Color32{255, 255, 255, 255}));
  eng::RenderAssets other;
  EXPECT_NE(other.Solid(eng::Color::Red()), assets.Solid(eng::Color::Red()));
  auto t = eng::Texture2D::FromPixels(2, 1, {{0, 0, 0, 255}, {0, 0, 0, 255}});
  t->SetPixel(1, 0, {9, 9, 9, 9});
  t->SetPixel(5, 5, {1, 1, 1, 1});  // outside: ignored
  EXPECT_EQ(t->GetPixel(1, 0), (eng::Color32{9, 9, 9, 9}));
  EXPECT_EQ(t->GetPixel(7, 0), (eng::Color32{9, 9, 9, 9}));  // reads clamp to the edge
}

}  // namespace
