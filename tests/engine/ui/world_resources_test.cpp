// Worlds own what they draw with (programs, batch buffers, shared meshes and textures, built-in
// sprites, the default font's atlas): worlds drawn in turn, one torn down while another goes on, one
// made again, and worlds in two contexts at once all draw their whole frame.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/color.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"
#include "support/offscreen_gl.h"
#include "ui_test_support.h"

namespace {

using ui_test::kHeight;
using ui_test::kWidth;
using ui_test::MakeRect;

// A box in the lower half, textured with the world's solid colour; over it a built-in disc and a
// Latin and Chinese text, on a canvas the camera draws.
void BuildScene(eng::World& world, const eng::Color& boxColour) {
  eng::Canvas* canvas = ui_test::MakeCanvas(world, eng::CanvasRenderMode::ScreenSpaceOverlay);
  eng::Node* eye = world.CreateNode("Camera");
  eye->SetPosition({0, 0, -10});
  eye->AddComponent<eng::Camera>()->SetBackgroundColor(eng::Color::Black());
  auto* box = world.CreateNode("Box")->AddComponent<eng::MeshRenderer>();
  box->GetNode().SetPosition({0, -2, 0});
  box->SetMesh(eng::RenderSystem::Of(world).Meshes().Box());
  auto material = eng::Material::Create(eng::ShaderKind::Unlit);
  material->SetTexture("_MainTex", eng::RenderSystem::Of(world).Assets().Solid(boxColour));
  box->SetSharedMaterial(material);

  auto* disc = MakeRect(canvas->GetNode(), "Disc", {0.5f, 1}, {0.5f, 1}, {0, -200}, {200, 200});
  disc->GetNode().AddComponent<eng::Image>()->SetSprite(eng::UiRenderer::Of(world).Sprites().Circle(128));
  auto* label = MakeRect(canvas->GetNode(), "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {900, 200});
  auto* text = label->GetNode().AddComponent<eng::Text>();
  text->SetText("Ore 矿石");
  text->SetFontSize(120);
  text->SetAlignment(eng::TextAnchor::MiddleCenter);
}

ui_test::Pixels DrawFrame(eng::World& world) {
  world.Step(1.0f / 60.0f);
  return ui_test::ReadPixels();
}

bool Bright(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }

// The frame shows all three: the box in its colour, the disc, the text.
void ExpectWholeFrame(const ui_test::Pixels& px, const eng::Color& boxColour, const char* what) {
  ASSERT_EQ(px.width, kWidth) << what;
  const int box = px.Count(0, 0, kWidth, kHeight / 2, [&](int r, int g, int b) {
    return std::abs(r - static_cast<int>(boxColour.r * 255)) < 4 &&
           std::abs(g - static_cast<int>(boxColour.g * 255)) < 4 &&
           std::abs(b - static_cast<int>(boxColour.b * 255)) < 4;
  });
  EXPECT_GT(box, 1000) << what << ": the box";
  EXPECT_GT(px.Count(kWidth / 2 - 50, kHeight - 150, kWidth / 2 + 50, kHeight - 50, Bright), 5000)
      << what << ": the disc";
  EXPECT_GT(px.Count(0, kHeight / 2 + 100, kWidth, kHeight / 2 + 200, Bright), 1000) << what << ": the text";
}

bool SameFrame(const ui_test::Pixels& a, const ui_test::Pixels& b) { return a.rgba == b.rgba; }

class WorldResources : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ui_test::Gl().Ok()) << ui_test::Gl().Error(); }
};

TEST_F(WorldResources, WorldsDrawnInTurnOneTornDownAndOneMadeAgainDrawTheirWholeFrame) {
  eng::LogCapture log;
  const eng::Color green = eng::Color::Green(), blue = eng::Color::Blue();
  auto first = std::make_unique<eng::World>();
  eng::World second;
  BuildScene(*first, green);
  BuildScene(second, blue);
  EXPECT_NE(eng::UiRenderer::Of(*first).DefaultFont(), eng::UiRenderer::Of(second).DefaultFont());

  const ui_test::Pixels firstFrame = DrawFrame(*first);
  const ui_test::Pixels secondFrame = DrawFrame(second);
  ExpectWholeFrame(firstFrame, green, "first world");
  ExpectWholeFrame(secondFrame, blue, "second world");
  // In turn: neither leaves the other stale state or names.
  EXPECT_TRUE(SameFrame(DrawFrame(*first), firstFrame));
  EXPECT_TRUE(SameFrame(DrawFrame(second), secondFrame));

  // The first world's tear-down deletes its own GL objects, none of the second's.
  first.reset();
  EXPECT_TRUE(SameFrame(DrawFrame(second), secondFrame));
  // Made again, it gets names of its own, not those the old one deleted.
  first = std::make_unique<eng::World>();
  BuildScene(*first, green);
  EXPECT_TRUE(SameFrame(DrawFrame(*first), firstFrame));
  EXPECT_TRUE(SameFrame(DrawFrame(second), secondFrame));
  ui_test::SavePng(firstFrame, "world_resources");
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(WorldResources, WorldsInTwoContextsTakeTurns) {
  eng::LogCapture log;
  eng::World shared;
  BuildScene(shared, eng::Color::Green());
  const ui_test::Pixels sharedFrame = DrawFrame(shared);
  ExpectWholeFrame(sharedFrame, eng::Color::Green(), "world in the program's context");
  {
    testing_support::OffscreenGl own(kWidth, kHeight);
    ASSERT_TRUE(own.Ok()) << own.Error();
    eng::World other;
    BuildScene(other, eng::Color::Red());
    const ui_test::Pixels otherFrame = DrawFrame(other);
    ExpectWholeFrame(otherFrame, eng::Color::Red(), "world in its own context");
    for (int turn = 0; turn < 2; ++turn) {
      ui_test::Gl().MakeCurrent();
      EXPECT_TRUE(SameFrame(DrawFrame(shared), sharedFrame)) << "turn " << turn;
      own.MakeCurrent();
      EXPECT_TRUE(SameFrame(DrawFrame(other), otherFrame)) << "turn " << turn;
    }
    // `other` goes with its context current.
  }
  ui_test::Gl().MakeCurrent();
  EXPECT_TRUE(SameFrame(DrawFrame(shared), sharedFrame));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

}  // namespace
