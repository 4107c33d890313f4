// Draws of the same mesh and material become one instanced draw.
#include <gtest/gtest.h>

#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace {

using render_test::Describe;
using render_test::NearColor;

class Instancing : public render_test::RenderTest {
 protected:
  const eng::RenderStats& Stats() { return eng::RenderSystem::Of(world_).Stats(); }
  void MakeGrid(int side, const std::shared_ptr<eng::Material>& m) {
    for (int z = 0; z < side; ++z) {
      for (int x = 0; x < side; ++x) {
        MakeBox({(x - side / 2) * 0.5f, 0.0f, (z - side / 2) * 0.5f}, m, eng::Vec3(0.3f));
      }
    }
  }
  eng::Camera* TopCamera() {
    eng::Camera* camera = MakeCamera({0, 60, -30});
    camera->GetNode().LookAt({0, 0, 0});
    return camera;
  }
};

TEST_F(Instancing, TenThousandCubesOfOneMaterialAreOneDraw) {
  TopCamera();
  MakeGrid(100, Lit(eng::Color(0.9f, 0.7f, 0.1f)));
  world_.Step(0.02f);
  Shot("ten_thousand_cubes");
  EXPECT_EQ(Stats().drawCalls, 1);
  EXPECT_EQ(Stats().instances, 10000);
  EXPECT_EQ(Stats().triangles, 10000 * 12);
  EXPECT_FALSE(NearColor(Centre(), render_test::kClear)) << Describe(Centre());
}

TEST_F(Instancing, AShadowPassAddsOneDrawNotOnePerCube) {
  TopCamera();
  eng::Node* sun = world_.CreateNode("Sun");
  sun->SetEulerAngles({60, 30, 0});
  sun->AddComponent<eng::Light>();
  MakeGrid(100, Lit(eng::Color(0.9f, 0.7f, 0.1f)));
  world_.Step(0.02f);
  EXPECT_EQ(Stats().shadowDrawCalls, 1);
  EXPECT_EQ(Stats().drawCalls, 2);
}

TEST_F(Instancing, WhatSplitsABatch) {
  struct Case {
    const char* name;
    void (*change)(eng::MeshRenderer& second);
    int drawCalls;
  };
  const Case cases[] = {
      {"same material", [](eng::MeshRenderer&) {}, 1},
      {"own copy with another colour", [](eng::MeshRenderer& r) { r.GetMaterial()->SetColor(eng::Color::Blue()); }, 1},
      {"own copy with another emission",
       [](eng::MeshRenderer& r) { r.GetMaterial()->SetColor("_EmissionColor", eng::Color::Red()); }, 2},
      {"another mesh", [](eng::MeshRenderer& r) { r.SetMesh(eng::RenderSystem::Of(r.GetWorld()).Meshes().Sphere()); },
       2},
      {"mirrored by a negative scale",
       [](eng::MeshRenderer& r) {
         r.GetNode().SetLocalScale({-1, 1, 1});
       },
       2},
      {"another texture",
       [](eng::MeshRenderer& r) {
         r.GetMaterial()->SetTexture("_MainTex", eng::Texture2D::Solid(eng::Color::Black()));
       },
       2},
  };
  for (const Case& c : cases) {
    eng::World world;
    world.GetScreen().SetSize(Width(), Height());
    eng::Node* cam = world.CreateNode("Camera");
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>();
    auto shared = Lit(eng::Color::Red());
    eng::MeshRenderer* renderers[3];
    for (int i = 0; i < 3; ++i) {
      eng::Node* n = world.CreateNode("Box");
      n->SetPosition({static_cast<float>(i - 1) * 1.5f, 0, 0});
      renderers[i] = n->AddComponent<eng::MeshRenderer>();
      renderers[i]->SetMesh(eng::RenderSystem::Of(world).Meshes().Box());
      renderers[i]->SetSharedMaterial(shared);
    }
    c.change(*renderers[1]);
    world.Step(0.02f);
    EXPECT_EQ(eng::RenderSystem::Of(world).Stats().drawCalls, c.drawCalls) << c.name;
    EXPECT_EQ(eng::RenderSystem::Of(world).Stats().instances, 3) << c.name;
  }
}

TEST_F(Instancing, InstancesKeepTheirOwnColour) {
  MakeCamera({0, 0, -10});
  auto shared = Unlit(eng::Color::White());
  eng::MeshRenderer* left = MakeBox({-2, 0, 0}, shared);
  eng::MeshRenderer* right = MakeBox({2, 0, 0}, shared);
  left->GetMaterial()->SetColor(eng::Color::Red());
  right->GetMaterial()->SetColor(eng::Color::Green());
  world_.Step(0.02f);
  EXPECT_EQ(Stats().drawCalls, 1);
  EXPECT_TRUE(NearColor(Pixel(Width() / 2 - 12, Height() / 2), eng::Color::Red()));
  EXPECT_TRUE(NearColor(Pixel(Width() / 2 + 12, Height() / 2), eng::Color::Green()));
  EXPECT_EQ(shared->GetColor(), eng::Color::White());
}

TEST_F(Instancing, SpritesWithOneTextureShareADraw) {
  MakeCamera({0, 0, -10});
  auto texture = eng::Texture2D::Solid(eng::Color(1.0f, 0.5f, 0.0f));
  for (int i = 0; i < 5; ++i) {
    eng::Node* n = world_.CreateNode("Sprite");
    n->SetPosition({static_cast<float>(i - 2), 0, static_cast<float>(i)});
    n->AddComponent<eng::SpriteRenderer>()->SetTexture(texture);
  }
  world_.Step(0.02f);
  EXPECT_EQ(Stats().drawCalls, 1);
}

}  // namespace
