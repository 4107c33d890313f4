// Draws of the same mesh and material become one instanced draw; the few draws of one material with
// other meshes are merged into one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render/light.h"
#include "engine/render/merged_geometry.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "render_fixture.h"

namespace {

using render_test::Describe;
using render_test::NearColor;

// Builds scenes of many boxes, spheres or sprites, steps the world once and reads the renderer's
// counters to see how many draws they became. Few draws of one material are merged on the CPU;
// above the merge limit they become instanced draws, one per mesh and winding. What can vary per
// instance, such as the colour, must not split a draw, while other material differences must.
// Where counts alone could hide a wrong picture, pixels are compared as well.
class Instancing : public render_test::RenderTest {
 protected:
  const eng::RenderStats& Stats() { return eng::RenderSystem::Of(world_).Stats(); }
  void MakeGrid(int side, const std::shared_ptr<eng::Material>& m) {
    for (int z = 0; z < side; ++z) {
      for (int x = 0; x < side; ++x) {
        // The division is between integers, so a side of 100 runs from -25 to 24.5. The spacing of
        // 0.5 leaves gaps between boxes 0.3 wide.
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
  // A box has six faces of two triangles each.
  EXPECT_EQ(Stats().triangles, 10000 * 12);
  // The counters would also be right for a draw that paints nothing, so the picture is checked
  // too.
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
  // The total includes the shadow pass: one draw into the shadow map and one for the camera.
  EXPECT_EQ(Stats().drawCalls, 2);
}

TEST_F(Instancing, WhatSplitsABatch) {
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so a change works from the
    // renderer it is handed.
    void (*change)(eng::MeshRenderer& second);
    int drawCalls;
  };
  // The changes go through GetMaterial, which gives the middle box its own copy and leaves the
  // shared material to the other two. A copy that differs in colour still joins their draw; one
  // that differs in emission or texture needs a second.
  const Case cases[] = {
      {"same material", [](eng::MeshRenderer&) {}, 1},
      {"own copy with another colour", [](eng::MeshRenderer& r) { r.GetMaterial()->SetColor(eng::Color::Blue()); }, 1},
      {"own copy with another emission",
       [](eng::MeshRenderer& r) { r.GetMaterial()->SetColor("_EmissionColor", eng::Color::Red()); }, 2},
      // Few draws of one material merge, whatever their meshes.
      {"another mesh", [](eng::MeshRenderer& r) { r.SetMesh(eng::RenderSystem::Of(r.GetWorld()).Meshes().Sphere()); },
       1},
      {"mirrored by a negative scale",
       [](eng::MeshRenderer& r) {
         // A negative factor on one axis turns the winding round. Three boxes are few enough to be
         // merged, so it is still one draw; above the limit each winding gets its own.
         r.GetNode().SetLocalScale({-1, 1, 1});
       },
       1},
      {"another texture",
       [](eng::MeshRenderer& r) {
         r.GetMaterial()->SetTexture("_MainTex", eng::Texture2D::Solid(eng::Color::Black()));
       },
       2},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps the counters and nodes of one case out of the next.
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
    // Splitting a batch must not lose or repeat a box, so the instance count is the same in each
    // case.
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
  // The colours were set on the renderers' own copies; the shared material stays white.
  EXPECT_EQ(shared->GetColor(), eng::Color::White());
}

TEST_F(Instancing, ManyOfEachMeshStayOneInstancedDrawPerMesh) {
  TopCamera();
  auto material = Lit(eng::Color(0.9f, 0.7f, 0.1f));
  MakeGrid(10, material);
  // One more than the merge limit, so the spheres cannot go into a merged draw and must be
  // instanced.
  const int spheres = static_cast<int>(eng::MergedGeometry::kMaxInstances) + 1;
  for (int i = 0; i < spheres; ++i) {
    MakeBox({(i % 10 - 5) * 0.5f, 1.0f, (i / 10 - 5) * 0.5f}, material, eng::Vec3(0.3f))
        ->SetMesh(eng::RenderSystem::Of(world_).Meshes().Sphere());
  }
  world_.Step(0.02f);
  EXPECT_EQ(Stats().drawCalls, 2);
  EXPECT_EQ(Stats().instances, 100 + spheres);
}

// Merged draws are placed on the CPU, instanced ones on the GPU: the same boxes (turned, stretched,
// every other one mirrored, each its own colour) look the same either way. One more box of each
// winding, hidden inside the first two, tips both meshes over the merge limit without changing the
// picture.
TEST_F(Instancing, MergedBoxesLookAsInstancedOnes) {
  MakeCamera({0, 0, -6});
  eng::Node* sun = world_.CreateNode("Sun");
  sun->SetEulerAngles({50, 30, 0});
  sun->AddComponent<eng::Light>();
  auto material = Lit(eng::Color::White());
  // Every other box is mirrored, so each winding has exactly as many boxes as the limit allows and
  // the first picture is still merged.
  const int boxes = 2 * static_cast<int>(eng::MergedGeometry::kMaxInstances);
  // Sixteen to a row, 0.3 apart: box 0 is at (-2.25, -1.05) and box 15 at (2.25, -1.05).
  auto place = [](int i) { return eng::Vec3((i % 16 - 7.5f) * 0.3f, (i / 16 - 3.5f) * 0.3f, 0.0f); };
  for (int i = 0; i < boxes; ++i) {
    eng::MeshRenderer* box = MakeBox(place(i), material);
    eng::Node& n = box->GetNode();
    n.SetEulerAngles({i * 17.0f, i * 29.0f, i * 7.0f});
    // The largest box is 0.18 by 0.16 by 0.15, with a diagonal of about 0.284. That is less than
    // the spacing of 0.3, so boxes don't touch however they are turned.
    n.SetLocalScale({i % 2 == 1 ? -0.18f : 0.18f, 0.1f + 0.015f * (i % 5), 0.15f});
    box->GetMaterial()->SetColor(eng::Color(0.2f + (i % 4) * 0.2f, 0.9f - (i % 3) * 0.3f, 0.5f, 1.0f));
  }
  std::vector<eng::Node*> hidden;
  for (int i = 0; i < 2; ++i) {
    // The half diagonal of a 0.03 cube is about 0.026, less than the 0.05 from the centre of
    // either host box to its nearest face, so it stays hidden at any angle.
    eng::Node& n = MakeBox(place(i), material, eng::Vec3(i == 1 ? -0.03f : 0.03f, 0.03f, 0.03f))->GetNode();
    // Off before the first step, so that the first picture is taken at the limit and the second
    // just over it.
    n.SetActive(false);
    hidden.push_back(&n);
  }
  world_.Step(0.02f);
  // Picture and shadow map: one merged draw each, then one instanced draw per winding each.
  ASSERT_EQ(Stats().drawCalls, 2);
  const std::vector<eng::Color32> merged = Frame();
  for (eng::Node* n : hidden) n->SetActive(true);
  world_.Step(0.02f);
  ASSERT_EQ(Stats().drawCalls, 4);
  const std::vector<eng::Color32> instanced = Frame();
  int differing = 0, covered = 0;
  for (std::size_t i = 0; i < merged.size(); ++i) {
    const eng::Color32 a = merged[i], b = instanced[i];
    if (!NearColor(a, render_test::kClear)) ++covered;
    // Placing boxes on the CPU and on the GPU rounds differently, so a channel may be off by up to
    // 3 of 255 levels.
    if (std::abs(a.r - b.r) > 3 || std::abs(a.g - b.g) > 3 || std::abs(a.b - b.b) > 3) ++differing;
  }
  // At least a twentieth of the frame must show boxes; two empty pictures would otherwise agree
  // perfectly.
  EXPECT_GT(covered, static_cast<int>(merged.size()) / 20);
  // Half a percent of the covered pixels may differ, as edges can fall on the other side of a
  // pixel: 10 of 2000, for instance.
  EXPECT_LE(differing, covered / 200) << "of " << covered << " covered pixels";
}

TEST_F(Instancing, SpritesWithOneTextureShareADraw) {
  MakeCamera({0, 0, -10});
  auto texture = eng::Texture2D::Solid(eng::Color(1.0f, 0.5f, 0.0f));
  for (int i = 0; i < 5; ++i) {
    eng::Node* n = world_.CreateNode("Sprite");
    // The sprites lie at five different depths, so sorting them by distance must not split the
    // draw either.
    n->SetPosition({static_cast<float>(i - 2), 0, static_cast<float>(i)});
    n->AddComponent<eng::SpriteRenderer>()->SetTexture(texture);
  }
  world_.Step(0.02f);
  EXPECT_EQ(Stats().drawCalls, 1);
}

}  // namespace
