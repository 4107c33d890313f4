// Material properties and the renderer's own copies of its materials.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace {

// Sets material properties by name, reads them back and follows them into the packed parameters
// and the batch key that decide which draws can be joined. The last test moves on to mesh
// renderers, where asking for a material makes a copy owned by that renderer, so a change on one
// object doesn't reach others that share the original.
TEST(Material, PropertiesHaveDefaultsAndKeepWhatIsSet) {
  eng::Material m;
  EXPECT_EQ(m.GetColor(), eng::Color::White());
  EXPECT_EQ(m.GetColor("_EmissionColor"), eng::Color::Black());
  EXPECT_FALSE(m.HasProperty("Angle"));
  EXPECT_EQ(m.GetFloat("Angle"), 0.0f);
  EXPECT_EQ(m.GetColor("_Nothing"), eng::Color::Clear());
  EXPECT_EQ(m.GetTextureScale("_MainTex"), eng::Vec2(1.0f));

  m.SetFloat("Angle", 45.0f);
  m.SetColor("_EmissionColor", eng::Color::Red());
  // Tiling can be set before the texture is.
  m.SetTextureScale("_MainTex", {4.0f, 2.0f});
  m.SetTextureOffset("_MainTex", {0.5f, 0.0f});
  auto tex = eng::Texture2D::Solid(eng::Color::White());
  m.SetTexture("_MainTex", tex);
  EXPECT_EQ(m.GetFloat("Angle"), 45.0f);
  EXPECT_EQ(m.GetColor("_EmissionColor"), eng::Color::Red());
  EXPECT_EQ(m.GetTexture("_MainTex"), tex);
  EXPECT_EQ(m.GetTextureScale("_MainTex"), eng::Vec2(4.0f, 2.0f));
  // Scale goes into x and y and offset into z and w, so both must survive the texture being set
  // after them.
  EXPECT_EQ(m.Params().mainTexST, eng::Vec4(4.0f, 2.0f, 0.5f, 0.0f));
  EXPECT_EQ(m.Params().angle, 45.0f);
  EXPECT_EQ(m.Params().mainTex, tex.get());
}

TEST(Material, ParamsFollowChanges) {
  eng::Material m;
  EXPECT_EQ(m.Params().emission, eng::Vec4(0, 0, 0, 1));
  // Kept by value from before the change. The emission is part of the key, so materials that
  // differ in it are told apart.
  const auto before = m.BatchKey();
  m.SetColor("_EmissionColor", eng::Color(0.5f, 0, 0));
  EXPECT_EQ(m.Params().emission, eng::Vec4(0.5f, 0, 0, 1));
  EXPECT_NE(m.BatchKey(), before);
}

TEST(Material, BatchingIgnoresOnlyTheColour) {
  eng::Material a;
  auto b = a.Clone();
  b->SetColor(eng::Color::Blue());
  EXPECT_TRUE(a.BatchesWith(*b));
  // The colour stays blue from above; as that alone still batched, the angle is what separates the
  // two here.
  b->SetFloat("Angle", 10.0f);
  EXPECT_FALSE(a.BatchesWith(*b));
  // A fresh clone, so the blend mode is its only difference from the first material.
  auto c = a.Clone();
  c->SetBlend(eng::BlendMode::Additive);
  EXPECT_FALSE(a.BatchesWith(*c));
}

TEST(Material, RendererCopiesItsMaterialsOnceAndLeavesTheSharedOnes) {
  eng::World world;
  auto shared0 = eng::Material::Create();
  auto shared1 = eng::Material::Create();
  auto* a = world.CreateNode("A")->AddComponent<eng::MeshRenderer>();
  auto* b = world.CreateNode("B")->AddComponent<eng::MeshRenderer>();
  a->SetSharedMaterials({shared0, shared1});
  b->SetSharedMaterials({shared0, shared1});

  // Asking for the materials copies both slots of this renderer; the other one goes on using the
  // shared pair.
  for (const auto& m : a->Materials()) m->SetColor("_EmissionColor", eng::Color::Red());
  EXPECT_EQ(shared0->GetColor("_EmissionColor"), eng::Color::Black());
  EXPECT_EQ(b->SharedMaterials()[1]->GetColor("_EmissionColor"), eng::Color::Black());
  // After the copying, the shared accessors hand out the renderer's own copies too.
  EXPECT_NE(a->SharedMaterials()[0], shared0);
  // The copy is made once: later calls hand out the same copy.
  eng::Material* first = a->GetMaterial(1);
  EXPECT_EQ(a->GetMaterial(1), first);
  EXPECT_EQ(a->Materials()[1].get(), first);
  EXPECT_EQ(first->GetColor("_EmissionColor"), eng::Color::Red());
  // There are two slots, so index 2 is past the end and gives null.
  EXPECT_EQ(a->GetMaterial(2), nullptr);
  // Handing in a shared material again drops the copy.
  a->SetSharedMaterial(shared0);
  EXPECT_EQ(a->SharedMaterial(), shared0);
}

}  // namespace
