// Sprites and sprite atlases read through the resource manager, as UIExtension loads them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/core/log.h"
#include "engine/ui/ui_sprite.h"
#include "game/ui/sprite_atlas.h"
#include "ui_base_fixture.h"

namespace ui_base_test {
namespace {

using game::UIExtension;

// Writes asset files below the fixture's temporary root. A path given here is relative to that
// root, while a load names it with a prefix: UI/Coin.png is requested as
// Assets/MainGame/UI/Coin.png.
class SpriteLoading : public UIBaseFixture {
 protected:
  // A w x h PNG whose top-left texel is red and every other one blue, under the assets root.
  void WritePng(const std::string& relative, int w, int h) {
    // Zero-filled, so the green channel, which the loop leaves alone, stays 0.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
      const bool red = i == 0;  // the first row written is the top one
      rgba[i * 4 + 0] = red ? 255 : 0;
      rgba[i * 4 + 2] = red ? 0 : 255;
      rgba[i * 4 + 3] = 255;
    }
    const auto path = Root() / relative;
    std::filesystem::create_directories(path.parent_path());
    // The last argument is the row stride in bytes, w * 4 because the rows are packed without
    // padding. A failed ASSERT returns from this helper only, so the calling test carries on.
    ASSERT_TRUE(stbi_write_png(path.string().c_str(), w, h, 4, rgba.data(), w * 4));
  }
  void WriteText(const std::string& relative, const std::string& text) {
    const auto path = Root() / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is flushed before a
    // load can ask for the file.
    std::ofstream(path, std::ios::binary) << text;
  }
  std::filesystem::path Root() const { return resources_.AssetsRoot(); }
  // Frames until the resource manager has nothing left to read.
  void Settle() {
    // A fixed allowance, not a wait on a condition: a load that took more than five frames would
    // look like a callback that never ran.
    for (int i = 0; i < 5; ++i) Frame();
  }
};

TEST_F(SpriteLoading, ATextureBecomesASpriteOverAllOfIt) {
  WritePng("UI/Coin.png", 8, 4);
  std::vector<std::shared_ptr<eng::UiSprite>> got;
  bool called = false;
  UIExtension::LoadSprite(resources_, "Assets/MainGame/UI/Coin.png", [&](std::shared_ptr<eng::UiSprite> s) {
    called = true;
    got.push_back(std::move(s));
  });
  EXPECT_FALSE(called) << "the read completes on a later update";
  Settle();
  ASSERT_EQ(got.size(), 1u);
  ASSERT_NE(got[0], nullptr);
  EXPECT_EQ(got[0]->TexelRect(), (eng::UiRect{0, 0, 8, 4}));
  ASSERT_NE(got[0]->Texture(), nullptr);
  // Rows from the bottom: the top-left texel written red is the last row's first.
  const std::uint8_t* topLeft = got[0]->Texture()->Pixels() + (3 * 8) * 4;
  // topLeft is 96 bytes in: three rows of 8 texels at 4 bytes each. Index 0 is its red channel,
  // and index 2 in the next check is the blue channel of the first texel in memory.
  EXPECT_EQ(topLeft[0], 255);
  EXPECT_EQ(got[0]->Texture()->Pixels()[2], 255) << "bottom-left is blue";
}

TEST_F(SpriteLoading, AMissingAssetCallsNothingAndANonTextureHandsOnNothing) {
  WriteText("UI/Notes.txt", "not an image");
  int calls = 0;
  // Starts non-null, so the null check at the end proves that a callback handed over nullptr and
  // not that the variable was left untouched.
  std::shared_ptr<eng::UiSprite> last = std::make_shared<eng::UiSprite>(nullptr, eng::UiRect{});
  eng::LogCapture log;
  UIExtension::LoadSprite(resources_, "Assets/MainGame/UI/Gone.png", [&](auto s) {
    ++calls;
    last = s;
  });
  // Checked before any frame runs: a missing asset is reported inside the LoadSprite call itself.
  EXPECT_TRUE(
      log.Contains("UIExtension.SetSprite()失败, 资源不存在:Assets/MainGame/UI/Gone.png", eng::LogLevel::Warning));
  UIExtension::LoadSprite(resources_, "Assets/MainGame/UI/Notes.txt", [&](auto s) {
    ++calls;
    last = s;
  });
  Settle();
  // Both callbacks share the counter, and it is read after Settle, so a late call for the missing
  // file would make it 2.
  EXPECT_EQ(calls, 1) << "a missing asset calls nothing; a loaded one that is no texture hands on nothing";
  EXPECT_EQ(last, nullptr);
}

TEST_F(SpriteLoading, AnAtlasNamesRectanglesOfItsTexture) {
  WritePng("UI/Atlas/Icons.png", 64, 32);
  // The texture name is resolved beside the atlas file, not from the assets root. The rectangles
  // are x, y, width, height: two 32 x 32 halves that fill the 64 x 32 image.
  WriteText("UI/Atlas/Icons.atlas.json", R"({"texture": "Icons.png", "sprites": {
      "coin": {"rect": [0, 0, 32, 32]},
      "panel": {"rect": [32, 0, 32, 32], "border": [8, 8, 8, 8]}}})");
  std::shared_ptr<game::SpriteAtlas> atlas;
  int calls = 0;
  UIExtension::LoadSpriteAtlas(resources_, "Assets/MainGame/UI/Atlas/Icons.atlas.json", [&](auto a) {
    ++calls;
    atlas = a;
  });
  Settle();
  ASSERT_EQ(calls, 1);
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->SpriteCount(), 2);
  ASSERT_NE(atlas->GetSprite("panel"), nullptr);
  EXPECT_EQ(atlas->GetSprite("panel")->TexelRect(), (eng::UiRect{32, 0, 32, 32}));
  EXPECT_EQ(atlas->GetSprite("panel")->Border().left, 8.0f);
  EXPECT_EQ(atlas->GetSprite("coin")->Texture(), atlas->GetSprite("panel")->Texture()) << "one texture";
  EXPECT_EQ(atlas->GetSprite("star"), nullptr);
}

TEST_F(SpriteLoading, AtlasFailuresTable) {
  WritePng("UI/Atlas/Small.png", 16, 16);
  struct Case {
    const char* name;
    const char* file;  // written under UI/Atlas/ unless empty
    const char* text;
    int calls;            // how often the callback runs
    const char* warning;  // part of the logged warning
  };
  // The callback runs, with null, when the atlas file was read but its content is rejected. It
  // does not run when the atlas file or its texture is missing. In the third row the rectangle
  // starts at x = 8 and is 16 wide, so it ends at 24, past the 16 texels of Small.png.
  const Case cases[] = {
      {"missing asset", "", "", 0, "LoadSpriteAtlas失败, 资源不存在:"},
      {"no atlas", "Plain.json", R"({"title": "x"})", 1, "not a sprite atlas"},
      {"rect beyond the texture", "Wide.json",
       R"({"texture": "Small.png", "sprites": {"a": {"rect": [8, 0, 16, 16]}}})", 1, "leaves the 16 x 16 texture"},
      {"texture missing", "Lost.json", R"({"texture": "Lost.png", "sprites": {}})", 0, "can not read its texture"},
  };
  for (const Case& c : cases) {
    // A row without a file asks for Gone.json, which no row writes.
    const std::string name = std::string("Assets/MainGame/UI/Atlas/") + (*c.file ? c.file : "Gone.json");
    if (*c.file) WriteText(std::string("UI/Atlas/") + c.file, c.text);
    eng::LogCapture log;
    int calls = 0;
    std::shared_ptr<game::SpriteAtlas> atlas = std::make_shared<game::SpriteAtlas>();
    UIExtension::LoadSpriteAtlas(resources_, name, [&](auto a) {
      ++calls;
      atlas = a;
    });
    Settle();
    EXPECT_EQ(calls, c.calls) << c.name;
    // Without a call the atlas still holds the non-null object it started with, so null is
    // expected only once the callback has run.
    if (calls > 0) {
      EXPECT_EQ(atlas, nullptr) << c.name;
    }
    bool warned = false;
    // Any entry containing the fragment counts, whatever its level, so other messages logged
    // during the load do no harm.
    for (const auto& e : log.Entries()) warned = warned || e.text.find(c.warning) != std::string::npos;
    EXPECT_TRUE(warned) << c.name;
  }
}

}  // namespace
}  // namespace ui_base_test
