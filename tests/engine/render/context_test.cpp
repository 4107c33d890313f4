// The renderer across GL contexts: none at all, and one replaced by another.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/render/screen_readback.h"
#include "render_fixture.h"

namespace {

using render_test::Describe;
using render_test::NearColor;

// Steps a small world, holding one camera and one box, with no GL context and then twice with a
// fresh context, and checks what is drawn and logged. The material is handed to the scene builder
// from outside, so a test can keep it alive while worlds and contexts are replaced around it.
void BuildScene(eng::World& world, const std::shared_ptr<eng::Material>& material) {
  world.GetScreen().SetSize(32, 32);
  eng::Node* cam = world.CreateNode("Camera");
  cam->SetPosition({0, 0, -4});
  cam->AddComponent<eng::Camera>()->SetBackgroundColor(eng::Color::Black());
  auto* r = world.CreateNode("Box")->AddComponent<eng::MeshRenderer>();
  r->SetMesh(eng::RenderSystem::Of(world).Meshes().Box());
  r->SetSharedMaterial(material);
}

TEST(RenderContexts, WithoutAContextFramesDrawNothingAndLogNothing) {
  eng::LogCapture log;
  eng::World world;
  BuildScene(world, eng::Material::Create());
  world.RunFrames(3, 0.02f);
  EXPECT_EQ(eng::RenderSystem::Of(world).Stats().drawCalls, 0);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
  // Reading back without a context gives an empty vector rather than pixels, so callers can tell
  // by the size.
  EXPECT_TRUE(eng::ReadScreenPixels(0, 0, 4, 4).empty());
}

TEST(RenderContexts, ANewContextGetsTheSharedMeshesTexturesAndProgramsAgain) {
  // Shared across both contexts, as the primitive cache and loaded textures are in the game.
  auto material = eng::Material::Create(eng::ShaderKind::Unlit);
  // The material and its texture outlive both rounds; in round 1 they are drawn in a context other
  // than the one they were first used in.
  material->SetTexture("_MainTex", eng::Texture2D::Solid(eng::Color::Green()));
  for (int round = 0; round < 2; ++round) {
    // Declared before the world, so the world is destroyed first at the end of a round, while its
    // context still exists.
    testing_support::OffscreenGl gl(32, 32);
    ASSERT_TRUE(gl.Ok()) << gl.Error();
    eng::LogCapture log;
    eng::World world;
    BuildScene(world, material);
    world.Step(0.02f);
    const auto pixel = eng::ReadScreenPixels(16, 16, 1, 1);
    ASSERT_EQ(pixel.size(), 1u);
    EXPECT_TRUE(NearColor(pixel[0], eng::Color::Green())) << "round " << round << " " << Describe(pixel[0]);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0) << "round " << round;
  }
}

}  // namespace
