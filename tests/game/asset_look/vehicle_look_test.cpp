// The "Vehicle" template with each of its four skins, a cargo of ore and the skin's weapon, seen from
// the play camera.
#include <gtest/gtest.h>

#include <string>

#include "asset_look_fixture.h"
#include "engine/render/mesh_renderer.h"

namespace {

using asset_look::AssetLook;
using asset_look::Describe;

struct SkinCase {
  const char* skin;
  const char* weapon;
  const char* bodyHex;  // the body colour, as lit from above
};

class VehicleLook : public AssetLook {
 protected:
  // Shows `skin` the way the vehicle's skin change does: the other skins off.
  eng::Node* Vehicle(const std::string& skin, const eng::Vec3& at) {
    eng::Node* v = Load("Vehicle", at);
    if (!v) return nullptr;
    eng::Node* skins = v->Find("Skins");
    for (size_t i = 0; i < skins->ChildCount(); ++i) {
      skins->Child(i)->SetActive(skins->Child(i)->Name() == skin);
    }
    return v;
  }

  // `count` fragments stacked in the carriage's 5 x 5 slots of 0.2 m.
  void Cargo(eng::Node* vehicle, int count, const std::string& frag = "Frag_Gold") {
    eng::Node* layerCenter = vehicle->Find("LayerCenter");
    for (int i = 0; i < count; ++i) {
      eng::Node* f = Load(frag);
      ASSERT_NE(f, nullptr) << Complaints();
      const int layer = i / 25, k = i % 25, col = k % 5, row = k / 5;
      f->SetParent(layerCenter, false);
      f->SetLocalPosition({0.2f * col - 0.4f, 0.2f * layer, 0.2f * row - 0.4f});
      f->SetLocalScale(eng::Vec3(0.2f));
    }
  }
};

TEST_F(VehicleLook, EachSkinShowsItsBodyOnTheSand) {
  const SkinCase cases[] = {
      {"Skin_Buggy", "Weapon_Soldier", "#FFC23D"},
      {"Skin_Digger", "Weapon_Tank", "#FF8C2A"},
      {"Skin_HeavyMiner", "Weapon_Tank", "#3A86FF"},
      {"Skin_Crusher", "Weapon_Saucer", "#4B4F58"},
  };
  for (const SkinCase& c : cases) {
    SCOPED_TRACE(c.skin);
    eng::Node* v = Vehicle(c.skin, {0, 0, 0});
    ASSERT_NE(v, nullptr) << Complaints();
    Cargo(v, 40);
    const asset_look::Shot shot = Render(std::string("vehicle_") + c.skin);
    const eng::Vec2 centre = ScreenOf({0, 0.8f, 0.3f});
    EXPECT_GT(shot.Count(centre.x, centre.y, 120, asset_look::Near(c.bodyHex, 70)), 400);
    world_->DestroyImmediate(v);
  }
}

}  // namespace
