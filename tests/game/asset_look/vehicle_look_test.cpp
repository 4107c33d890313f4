// The "Vehicle" template with each of its four skins, a cargo of ore and the skin's weapon, seen from
// the play camera, and the nodes the vehicle's code looks up.
#include <gtest/gtest.h>

#include <string>

#include "asset_look_fixture.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/trigger_sensor.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text_mesh.h"

namespace {

using asset_look::AssetLook;
using asset_look::Describe;

struct SkinCase {
  const char* skin;
  const char* weapon;
  const char* bodyHex;  // the body colour as the sun shows it from above
  float drumLength;     // across the nose, growing with the skin
};

const SkinCase kSkins[] = {
    {"Skin_Buggy", "Weapon_Soldier", "#FFC23D", 1.5f},
    {"Skin_Digger", "Weapon_Tank", "#FF8C2A", 1.85f},
    {"Skin_HeavyMiner", "Weapon_Tank", "#3A86FF", 2.3f},
    {"Skin_Crusher", "Weapon_Saucer", "#4B4F58", 2.7f},
};

class VehicleLook : public AssetLook {
 protected:
  // Dresses the vehicle as its skin change and cargo do: the other skins off, `layers` full layers
  // of 5 x 5 fragments of 0.2 m on the carriage, the weapon on its mount on top of them.
  eng::Node* Vehicle(const SkinCase& c, const eng::Vec3& at, int layers) {
    eng::Node* v = Load("Vehicle", at);
    if (!v) return nullptr;
    eng::Node* skins = v->Find("Skins");
    for (size_t i = 0; i < skins->ChildCount(); ++i) skins->Child(i)->SetActive(skins->Child(i)->Name() == c.skin);
    eng::Node* layerCenter = v->Find("LayerCenter");
    for (int i = 0; i < layers * 25; ++i) {
      eng::Node* f = Load(i % 7 == 3 ? "Frag_Emerald" : "Frag_Gold");
      if (!f) return nullptr;
      const int layer = i / 25, k = i % 25;
      f->SetParent(layerCenter, false);
      f->SetLocalPosition({0.2f * (k % 5) - 0.4f, 0.2f * layer, 0.2f * (k / 5) - 0.4f});
      f->SetLocalScale(eng::Vec3(0.2f));
    }
    eng::Node* mount = v->Find("LayerCenter/WeaponPoint");
    mount->SetLocalPosition({0.0f, 0.2f * layers, 0.0f});
    eng::Node* weapon = Load(c.weapon);
    if (!weapon) return nullptr;
    weapon->SetParent(mount, false);
    weapon->SetLocalPosition(eng::Vec3(0.0f));
    return v;
  }
};

TEST_F(VehicleLook, TheTemplateHoldsTheNodesTheVehicleCodeFinds) {
  eng::Node* v = Load("Vehicle");
  ASSERT_NE(v, nullptr) << Complaints();
  for (const char* path : {"LayerCenter/WeaponPoint", "StoneCracker/Brush", "SeekViewSensor", "PlayerLvUI/FrameSp",
                           "Trails/SparkFX", "Carriage", "Skins"}) {
    EXPECT_NE(v->Find(path), nullptr) << path;
  }
  auto* drum = v->Find("StoneCracker")->GetComponent<eng::CapsuleCollider>();
  ASSERT_NE(drum, nullptr);
  EXPECT_EQ(drum->GetDirection(), eng::CapsuleCollider::Direction::X) << "along the drum node's right axis";
  EXPECT_TRUE(drum->IsTrigger());
  EXPECT_EQ(v->Find("StoneCracker")->Tag(), "Grind");
  auto* cone = v->Find("SeekViewSensor")->GetComponentInChildren<eng::SpriteRenderer>();
  ASSERT_NE(cone, nullptr);
  EXPECT_TRUE(cone->SharedMaterial()->HasFloat("Angle"));
  EXPECT_NE(v->Find("SeekViewSensor")->GetComponent<eng::TriggerSensor>(), nullptr);
  EXPECT_NE(v->Find("PlayerLvUI")->GetComponentInChildren<eng::TextMesh>(), nullptr);
  EXPECT_NE(v->Find("Trails/SparkFX")->GetComponentInChildren<eng::ParticleSystem>(), nullptr);
  EXPECT_EQ(v->Find("Carriage")->ChildCount(), 2u) << "the rear wheels";
  for (const SkinCase& c : kSkins) {
    SCOPED_TRACE(c.skin);
    eng::Node* skin = v->Find(std::string("Skins/") + c.skin);
    ASSERT_NE(skin, nullptr);
    auto* body = skin->GetComponent<eng::CapsuleCollider>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetDirection(), eng::CapsuleCollider::Direction::Z) << "as the root's, which takes its shape";
    ASSERT_NE(skin->Find("Shovel"), nullptr);
    ASSERT_NE(skin->Find("Shovel")->GetComponent<eng::MeshRenderer>(), nullptr);
    EXPECT_TRUE(skin->Find("Shovel")->GetComponent<eng::MeshRenderer>()->SharedMaterial()->HasColor("_EmissionColor"));
    ASSERT_NE(skin->Find("Wheels"), nullptr);
    EXPECT_GE(skin->Find("Wheels")->ChildCount(), 2u);
    auto* brush = skin->Find("Brush") ? skin->Find("Brush")->GetComponent<eng::SpriteRenderer>() : nullptr;
    ASSERT_NE(brush, nullptr);
    // The drum's capsule takes its radius from the brush's width and its length from its height.
    EXPECT_NEAR(brush->Size().y, c.drumLength, 1e-4f);
  }
}

TEST_F(VehicleLook, EachSkinShowsItsBodyCargoAndWeaponOnTheSand) {
  for (const SkinCase& c : kSkins) {
    SCOPED_TRACE(c.skin);
    eng::Node* v = Vehicle(c, {0, 0, 0}, 2);
    ASSERT_NE(v, nullptr) << Complaints();
    const asset_look::Shot shot = Render(std::string("vehicle_") + c.skin);
    EXPECT_EQ(Complaints(), "");
    const eng::Vec2 centre = ScreenOf({0, 0.8f, 0.3f});
    EXPECT_GT(shot.Count(centre.x, centre.y, 120, asset_look::Near(c.bodyHex, 60)), 400) << "its body colour";
    const eng::Vec2 cargo = ScreenOf({0.3f, 0.9f, -1.0f});
    EXPECT_GT(shot.Count(cargo.x, cargo.y, 12, asset_look::Yellowish), 20) << "gold in the carriage";
    // The blob shadow darkens the sand beside the body.
    const eng::Vec2 side = ScreenOf({-0.9f, 0.0f, -0.6f});
    const eng::Vec2 sand = ScreenOf({-3.0f, 0.0f, -0.6f});
    EXPECT_LT(shot.At(side.x, side.y).r + 40, shot.At(sand.x, sand.y).r) << Describe(shot.At(side.x, side.y));
    world_->DestroyImmediate(v);
  }
}

TEST_F(VehicleLook, TheDrumGlowsRedAndSparksWhenItGrindsHard) {
  eng::Node* v = Vehicle(kSkins[3], {0, 0, 0}, 1);
  ASSERT_NE(v, nullptr) << Complaints();
  for (eng::Material* m : {v->Find("Skins/Skin_Crusher/Shovel")->GetComponent<eng::MeshRenderer>()->GetMaterial()}) {
    m->SetColor("_EmissionColor", eng::Color::Red());
  }
  // As the vehicle does on a skin change: the sparks move to the top of this skin's drum.
  eng::Node* sparks = v->Find("Trails/SparkFX");
  eng::Node* brush = v->Find("Skins/Skin_Crusher/Brush");
  const float drumRadius = brush->GetComponent<eng::SpriteRenderer>()->Size().x * 0.5f;
  sparks->SetPosition(brush->Position() + eng::kUp * drumRadius);
  sparks->GetComponent<eng::ParticleSystem>()->SetRateOverTime(60.0f);
  LookAt({0.0f, 0.5f, 1.5f}, {0.0f, 6.0f, -4.7f});
  const asset_look::Shot shot = Render("vehicle_grinding", 30);
  EXPECT_EQ(Complaints(), "");
  const eng::Vec2 drum = ScreenOf({1.0f, 0.4f, 2.5f});
  EXPECT_GT(shot.Count(drum.x, drum.y, 20, [](eng::Color32 c) { return asset_look::Reddish(c, 90); }), 150)
      << Describe(shot.At(drum.x, drum.y));
  auto spark = [](eng::Color32 c) { return c.r > 230 && c.g > 120 && c.b < 90; };
  const eng::Vec2 above = ScreenOf({0.0f, 0.9f, 2.2f});
  EXPECT_GT(shot.Count(above.x, above.y, 80, spark), 10) << "orange sparks over the drum";
}

TEST_F(VehicleLook, SkinsGrowInSizeAndMenace) {
  const float xs[] = {-5.1f, -1.9f, 1.6f, 5.4f};
  for (int i = 0; i < 4; ++i) ASSERT_NE(Vehicle(kSkins[i], {xs[i], 0, 0}, 1 + i), nullptr) << Complaints();
  LookAt({0.0f, 0.0f, 0.5f}, {0.0f, 20.0f, -16.0f});
  const asset_look::Shot shot = Render("vehicles_lineup");
  EXPECT_EQ(Complaints(), "");
  // Each body in its own colour at its own place, the crusher's dark hull the widest.
  for (int i = 0; i < 4; ++i) {
    const eng::Vec2 at = ScreenOf({xs[i], 1.0f, 0.6f});
    EXPECT_GT(shot.Count(at.x, at.y, 25, asset_look::Near(kSkins[i].bodyHex, 60)), 80) << kSkins[i].skin;
  }
}

}  // namespace
