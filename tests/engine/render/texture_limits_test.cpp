// Textures beyond what the GPU takes: refused before upload, logged once, drawn as the checker.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/gl_state.h"
#include "engine/render/gl_upload.h"
#include "engine/render/pixel_texture.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/render/window_target.h"
#include "support/offscreen_gl.h"
#include "support/pixel_readback.h"

namespace {

constexpr int kSize = 64;
// Differs from the checker's magenta and black and from the cyan used last, so a window left
// undrawn fails each colour check.
const eng::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

bool IsMagenta(const std::uint8_t* p) { return p[0] > 240 && p[1] < 15 && p[2] > 240; }
bool IsBlack(const std::uint8_t* p) { return p[0] < 15 && p[1] < 15 && p[2] < 15; }

// Clears the window to green and draws `texture` over all of it (UVs 0..1), `times` times.
testing_support::Pixels DrawFullWindow(eng::BatchRenderer& batches, eng::Texture& texture, int times) {
  // Two triangles with corners at -1 and 1 cover the window, with UV (0, 0) at the lower left, so
  // the picture's quarters match the texture's.
  const std::vector<eng::BatchVertex> vertices = {
      {{-1, -1, 0}, {0, 0}}, {{1, -1, 0}, {1, 0}}, {{1, 1, 0}, {1, 1}}, {{-1, 1, 0}, {0, 1}}};
  const std::vector<std::uint32_t> indices = {0, 1, 2, 0, 2, 3};
  const std::vector<eng::BatchRun> runs = {{.texture = &texture, .firstIndex = 0, .indexCount = 6}};
  // Each pass clears first, so the pixels read after the loop come from the last draw alone; the
  // repeats are there for the log count.
  for (int i = 0; i < times; ++i) {
    eng::ClearWindow(kSize, kSize, kGreen);
    batches.DrawToWindow({.vertices = vertices, .indices = indices, .runs = runs}, kSize, kSize);
  }
  return testing_support::ReadWindow(kSize, kSize);
}

TEST(TextureLimits, TexturesBeyondTheGpuLimitDrawAsTheCheckerAndAreLoggedOnce) {
  const testing_support::OffscreenGl& gl = testing_support::SharedOffscreenGl(kSize, kSize);
  ASSERT_TRUE(gl.Ok()) << gl.Error();
  ASSERT_TRUE(eng::GlState::SyncContext());
  const int limit = eng::GlUpload::MaxTextureSize();
  ASSERT_GT(limit, 0);
  // The limit differs between GPUs, so the sizes and expected messages are worked out at run time:
  // a limit of 16384 gives 16385.
  const int over = limit + 1;

  struct Case {
    const char* name;
    std::function<std::shared_ptr<eng::Texture>()> make;
  };
  // Only one side exceeds the limit, which keeps the buffers small: 16385 x 1 pixels at 4 bytes
  // each is about 64 KB, where a square would need about 1 GB. Each texture carries its case's
  // name, because the log check looks for it.
  const Case cases[] = {
      {"image",
       [&] {
         return eng::Texture2D::FromPixels(over, 1, std::vector<eng::Color32>(static_cast<size_t>(over)), "image");
       }},
      {"pixels",
       [&] {
         auto t = eng::PixelTexture::FromPixels(over, 1, std::vector<std::uint8_t>(static_cast<size_t>(over) * 4, 255));
         t->SetName("pixels");
         return t;
       }},
      {"target",
       [&] {
         auto t = eng::RenderTexture::Create(over, 4, eng::RenderTexture::Kind::Color);
         t->SetName("target");
         return t;
       }},
  };
  eng::BatchRenderer batches;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<eng::Texture> texture = c.make();
    ASSERT_NE(texture, nullptr);
    // A new capture for each case, opened after make(), so the count below covers just this
    // texture's three draws.
    eng::LogCapture log;
    const testing_support::Pixels px = DrawFullWindow(batches, *texture, 3);
    // Stops here if the read failed, before At() is used on the pixels.
    ASSERT_EQ(px.width, kSize);
    testing_support::SaveShot(px, std::string("texture_limit_") + c.name);
    // The 2 x 2 checker over the window: magenta at the lower left and upper right, black between.
    EXPECT_TRUE(IsMagenta(px.At(kSize / 4, kSize / 4)));
    // Quarter points, pixels 16 and 48 of 64, sit in the middle of the checker's squares, away
    // from the borders between them.
    EXPECT_TRUE(IsMagenta(px.At(3 * kSize / 4, 3 * kSize / 4)));
    EXPECT_TRUE(IsBlack(px.At(3 * kSize / 4, kSize / 4)));
    EXPECT_TRUE(IsBlack(px.At(kSize / 4, 3 * kSize / 4)));
    // Must match the sizes given in the cases: the target is 4 high, the other two are 1 high, as
    // in "16385 x 1".
    const std::string size = std::to_string(over) + " x " + (std::string(c.name) == "target" ? "4" : "1");
    EXPECT_TRUE(log.Contains("'" + std::string(c.name) + "' (" + size + ")", eng::LogLevel::Error));
    EXPECT_TRUE(log.Contains(size + " is beyond this GPU's texture limit of " + std::to_string(limit) + " per side",
                             eng::LogLevel::Error));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1) << "once per texture, not per frame";
  }

  // A texture within the limit draws its own pixels: the checker above is the refusal's alone.
  auto cyan = eng::Texture2D::FromPixels(1, 1, {{0, 255, 255, 255}}, "cyan");
  // Uses the same BatchRenderer as the refused textures, so this also shows that it still draws
  // normally after them.
  const testing_support::Pixels px = DrawFullWindow(batches, *cyan, 1);
  const std::uint8_t* p = px.At(kSize / 4, kSize / 4);
  EXPECT_TRUE(p[0] < 15 && p[1] > 240 && p[2] > 240);
}

// Here the height is the side beyond the limit, where the drawing test exceeds the width.
TEST(TextureLimits, ARenderTargetBeyondTheLimitIsNotBound) {
  const testing_support::OffscreenGl& gl = testing_support::SharedOffscreenGl(kSize, kSize);
  ASSERT_TRUE(gl.Ok()) << gl.Error();
  ASSERT_TRUE(eng::GlState::SyncContext());
  const int over = eng::GlUpload::MaxTextureSize() + 1;
  // Covers one kind with colour and one without, since their expected handles differ: the
  // placeholder for the first, and 0, GL's name for no texture, for the second.
  for (const auto kind : {eng::RenderTexture::Kind::ColorAndDepth, eng::RenderTexture::Kind::Depth}) {
    auto target = eng::RenderTexture::Create(4, over, kind);
    eng::LogCapture log;
    // Bound twice on purpose: both attempts must fail, yet together with the read and the handle
    // query they may log just one error.
    EXPECT_FALSE(target->BindAsTarget());
    EXPECT_FALSE(target->BindAsTarget());
    EXPECT_TRUE(target->ReadPixels().empty());
    // A depth target read as a checker would be nonsense depths: it stands for none.
    EXPECT_EQ(target->Handle(), target->HasColor() ? eng::GlUpload::Placeholder() : 0u);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
  }
}

}  // namespace
