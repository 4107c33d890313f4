// The directional light's shadow, seen from a high follow camera.
#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/shadow_view.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace {

using render_test::Describe;

class Shadows : public render_test::RenderTest {
 protected:
  Shadows() : RenderTest(270, 480) {}

  void BuildScene() {
    camera_ = MakeCamera({0, 12, -10});
    camera_->GetNode().LookAt({0, 0, 2});
    camera_->SetBackgroundColor(eng::Color(0.53f, 0.74f, 0.92f));
    eng::Node* sun = world_.CreateNode("Sun");
    sun->SetEulerAngles({60, 90, 0});  // down and towards +x: the shadow falls beside its caster
    light_ = sun->AddComponent<eng::Light>();
    ground_ = MakeBox({0, -0.5f, 0}, Lit(eng::Color(0.93f, 0.8f, 0.55f)), eng::Vec3(40, 1, 40));
    ground_->SetCastShadows(false);
    MakeBox({0, 1.5f, 0}, Lit(eng::Color(0.3f, 0.6f, 0.9f)), eng::Vec3(2, 1, 2));
  }
  // A ground pixel in the floating box's shadow (which reaches from x = -0.4 to 2.1), and one in the open.
  eng::Color32 Under() { return GroundPixel({1.6f, 0, 0}); }
  eng::Color32 Open() { return GroundPixel({-4, 0, 0}); }
  eng::Color32 GroundPixel(const eng::Vec3& p) {
    const eng::Vec3 s = camera_->WorldToScreenPoint(p);
    return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  int Brightness(eng::Color32 c) { return c.r + c.g + c.b; }

  eng::Camera* camera_ = nullptr;
  eng::Light* light_ = nullptr;
  eng::MeshRenderer* ground_ = nullptr;
};

TEST_F(Shadows, ACasterDarkensTheGroundBelowIt) {
  BuildScene();
  world_.Step(0.02f);
  Shot("shadow_floating_box");
  const eng::Color32 under = Under(), open = Open();
  EXPECT_LT(Brightness(under) + 60, Brightness(open)) << Describe(under) << " vs " << Describe(open);
  // The shadowed ground keeps its hue and the ambient light.
  EXPECT_GT(under.r, under.b) << Describe(under);
  EXPECT_GT(Brightness(under), 150) << Describe(under);
}

TEST_F(Shadows, NoShadowWithoutShadowsOrWithoutCasters) {
  struct Case {
    const char* name;
    bool lightShadows;
    bool boxCasts;
  };
  const Case cases[] = {{"light without shadows", false, true}, {"box does not cast", true, false}};
  for (const Case& c : cases) {
    BuildScene();
    light_->SetShadows(c.lightShadows);
    for (size_t i = 0; i < world_.RootCount(); ++i) {
      auto* r = world_.Root(i)->GetComponent<eng::MeshRenderer>();
      if (r && r != ground_) r->SetCastShadows(c.boxCasts);
    }
    world_.Step(0.02f);
    EXPECT_NEAR(Brightness(Under()), Brightness(Open()), 6) << c.name;
    EXPECT_EQ(eng::RenderSystem::Of(world_).Stats().shadowDrawCalls, 0) << c.name;
    while (world_.RootCount() > 0) world_.DestroyImmediate(world_.Root(0));
  }
}

// The shadow map covers far more than the picture; casters are drawn into it only where their shadow
// can fall on something in view.
TEST_F(Shadows, OnlyCastersWhoseShadowCanReachThePictureAreDrawn) {
  BuildScene();
  // A pillar beyond the left edge of the picture: its shadow runs along +x into view.
  MakeBox({-7.0f, 4.0f, 2.0f}, Lit(eng::Color(0.5f, 0.5f, 0.5f)), eng::Vec3(0.6f, 8, 0.6f));
  for (float x : {-0.3f, 0.3f}) {
    for (float y : {0.0f, 8.0f}) {
      for (float z : {-0.3f, 0.3f}) {
        const eng::Vec3 s = camera_->WorldToScreenPoint({-7.0f + x, y, 2.0f + z});
        ASSERT_LT(s.x, 0.0f) << "the pillar must be out of the picture";
      }
    }
  }
  // The pillar's shadow on the ground, in the picture, away from the floating box's.
  const eng::Vec3 shadowed(-7.0f + 6.0f * 0.577f, 0.0f, 2.0f);
  ASSERT_GT(camera_->WorldToScreenPoint(shadowed).x, 4.0f);
  world_.Step(0.02f);
  Shot("shadow_from_outside_the_view");
  const eng::Color32 beside = GroundPixel({-4.0f, 0.0f, 5.0f});
  EXPECT_LT(Brightness(GroundPixel(shadowed)) + 60, Brightness(beside))
      << Describe(GroundPixel(shadowed)) << " vs " << Describe(beside);
  const eng::RenderStats withPillar = eng::RenderSystem::Of(world_).Stats();

  // A sphere right of the picture throws its shadow further right: it is in the map, not in the picture.
  eng::MeshRenderer* away = MakeBox({13.0f, 1.0f, 6.0f}, Lit(eng::Color(0.5f, 0.5f, 0.5f)));
  away->SetMesh(eng::RenderSystem::Of(world_).Meshes().Sphere(1.0f));
  ASSERT_GT(camera_->WorldToScreenPoint({12.0f, 0.0f, 6.0f}).x, static_cast<float>(Width()));
  const eng::ShadowView view =
      eng::FitShadowView(*camera_, light_->Direction(), light_->ShadowDistance(), light_->ShadowResolution());
  ASSERT_TRUE(eng::Frustum(view.viewProjection).Intersects(eng::Sphere{{13.0f, 1.0f, 6.0f}, 1.0f}));
  world_.Step(0.02f);
  const eng::RenderStats withSphere = eng::RenderSystem::Of(world_).Stats();
  EXPECT_EQ(withSphere.shadowDrawCalls, withPillar.shadowDrawCalls);
  EXPECT_EQ(withSphere.shadowTriangles, withPillar.shadowTriangles);

  // Moved up beyond the left edge, its shadow reaches in and it is drawn.
  away->GetNode().SetPosition({-7.5f, 2.5f, 6.0f});
  ASSERT_LT(camera_->WorldToScreenPoint({-6.5f, 2.5f, 6.0f}).x, 0.0f);
  ASSERT_GT(camera_->WorldToScreenPoint({-5.2f, 0.0f, 6.0f}).x, 0.0f);
  world_.Step(0.02f);
  const eng::RenderStats reaching = eng::RenderSystem::Of(world_).Stats();
  // Its few triangles join the other casters' draw.
  EXPECT_EQ(reaching.shadowDrawCalls, withPillar.shadowDrawCalls);
  EXPECT_EQ(reaching.shadowTriangles, withPillar.shadowTriangles + away->GetMesh()->IndexCount(0) / 3);
}

TEST_F(Shadows, AMeshWithAShadowMeshCastsThroughIt) {
  BuildScene();
  ground_->SetCastShadows(false);
  for (size_t i = 0; i < world_.RootCount(); ++i) {
    auto* r = world_.Root(i)->GetComponent<eng::MeshRenderer>();
    if (r && r != ground_) r->SetCastShadows(false);
  }
  eng::MeshRenderer* stone = MakeBox({0, 1.5f, 0}, Lit(eng::Color(0.5f, 0.5f, 0.5f)), eng::Vec3(2, 1, 2));
  stone->SetMesh(eng::RenderSystem::Of(world_).Meshes().RoundedBox(eng::Vec3(1.0f), 0.3f, 3));
  world_.Step(0.02f);
  const eng::Mesh& coarse = *stone->GetMesh()->ShadowMesh();
  EXPECT_EQ(eng::RenderSystem::Of(world_).Stats().shadowTriangles, static_cast<std::int64_t>(coarse.TriangleCount(0)));
  // It still darkens the ground as the box did.
  EXPECT_LT(Brightness(Under()) + 60, Brightness(Open())) << Describe(Under()) << " vs " << Describe(Open());
}

TEST_F(Shadows, TheLitSideOfABoxIsBrighterThanItsShadedSide) {
  camera_ = MakeCamera({-4, 3, -6});
  camera_->GetNode().LookAt({0, 0, 0});
  eng::Node* sun = world_.CreateNode("Sun");
  sun->SetEulerAngles({0, 90, 0});  // shining towards +x: lights the -x face, grazes the front one
  sun->AddComponent<eng::Light>()->SetShadows(false);
  MakeBox({0, 0, 0}, Lit(eng::Color(0.8f, 0.8f, 0.8f)), eng::Vec3(2.0f));
  world_.Step(0.02f);
  Shot("lit_and_shaded_sides");
  const eng::Color32 lit = GroundPixel({-1.0f, 0.0f, 0.0f});
  const eng::Color32 shaded = GroundPixel({0.0f, 0.0f, -1.0f});
  EXPECT_GT(Brightness(lit), Brightness(shaded) + 150) << Describe(lit) << " vs " << Describe(shaded);
}

TEST_F(Shadows, AFollowCameraViewOfALevelReadsWell) {
  // A small level as the game frames it: sand, a rounded stone field, a vehicle with a glowing
  // drum and a carriage of ore, sparks, and a high sun from behind the camera's left.
  camera_ = MakeCamera({0, 9, -8});
  camera_->GetNode().LookAt({0, 0, 1.5f});
  camera_->SetBackgroundColor(eng::Color(0.53f, 0.74f, 0.92f));
  eng::Node* sun = world_.CreateNode("Sun");
  sun->SetEulerAngles({50, 30, 0});
  sun->AddComponent<eng::Light>();
  ground_ = MakeBox({0, -0.5f, 0}, Lit(eng::Color(0.93f, 0.8f, 0.55f)), eng::Vec3(60, 1, 60));
  ground_->SetCastShadows(false);
  auto stone = Lit(eng::Color(0.55f, 0.56f, 0.6f));
  for (int i = 0; i < 12; ++i) {
    eng::MeshRenderer* r = MakeBox({-3.0f + (i % 4) * 1.6f, 0.35f, 4.0f + (i / 4) * 1.4f}, stone,
                                   eng::Vec3(0.9f + 0.1f * (i % 3), 0.7f, 0.8f));
    r->SetMesh(eng::RenderSystem::Of(world_).Meshes().RoundedBox(eng::Vec3(1.0f), 0.3f, 3));
  }
  MakeBox({0, 0.6f, 0}, Lit(eng::Color(0.2f, 0.7f, 0.3f)), eng::Vec3(1.4f, 0.8f, 2.0f));  // chassis
  eng::MeshRenderer* drum = MakeBox({0, 0.45f, 1.35f}, Lit(eng::Color(0.35f, 0.35f, 0.38f)));
  drum->SetMesh(eng::RenderSystem::Of(world_).Meshes().Cylinder(0.35f, 1.8f, 16));
  drum->GetNode().SetEulerAngles({0, 0, 90});
  drum->GetMaterial()->SetColor("_EmissionColor", eng::Color(0.8f, 0.05f, 0.0f));
  auto gold = Lit(eng::Color(1.0f, 0.8f, 0.15f));
  gold->SetColor("_EmissionColor", eng::Color(0.12f, 0.08f, 0.0f));
  for (int i = 0; i < 18; ++i) {
    MakeBox({-0.4f + (i % 3) * 0.4f, 1.15f + (i / 9) * 0.3f, -0.6f + ((i / 3) % 3) * 0.4f}, gold, eng::Vec3(0.28f));
  }
  for (float x : {-0.75f, 0.75f}) {
    for (float z : {-0.6f, 0.6f}) {
      eng::MeshRenderer* wheel = MakeBox({x, 0.3f, z}, Lit(eng::Color(0.15f, 0.15f, 0.17f)));
      wheel->SetMesh(eng::RenderSystem::Of(world_).Meshes().Cylinder(0.3f, 0.25f, 16));
      wheel->GetNode().SetEulerAngles({0, 0, 90});
    }
  }
  auto* sparks = world_.CreateNode("Sparks")->AddComponent<eng::ParticleSystem>();
  sparks->GetNode().SetPosition({0, 0.4f, 1.7f});
  sparks->GetNode().SetEulerAngles({-60, 0, 0});
  sparks->SetRateOverTime(60.0f);
  sparks->SetStartLifetime(eng::FloatRange(0.3f, 0.6f));
  sparks->SetStartSpeed(eng::FloatRange(2.0f, 4.0f));
  sparks->SetStartSize(eng::FloatRange(0.08f, 0.15f));
  sparks->SetGravityModifier(0.5f);
  sparks->SetConeAngle(35.0f);
  sparks->SetColorOverLifetime(eng::Color(1.0f, 0.8f, 0.3f, 1.0f), eng::Color(1.0f, 0.3f, 0.0f, 0.0f));
  auto additive = sparks->DefaultMaterial()->Clone();
  additive->SetBlend(eng::BlendMode::Additive);
  sparks->SetSharedMaterial(additive);
  world_.RunFrames(20, 1.0f / 30.0f);
  Shot("follow_camera_level");

  // The vehicle's shadow falls ahead of it and to the right, away from the sun.
  const eng::Color32 shade = GroundPixel({1.05f, 0, 0.3f});
  const eng::Color32 sand = GroundPixel({-3.0f, 0, -2.0f});
  EXPECT_LT(Brightness(shade) + 60, Brightness(sand)) << Describe(shade) << " vs " << Describe(sand);
}

}  // namespace
