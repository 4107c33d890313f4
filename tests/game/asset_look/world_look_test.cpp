// What lies in a level: the four stone kinds with their ore, loose fragments, the sell and upgrade
// pads, and the ground's furrows where a brush has painted the height map.
#include <gtest/gtest.h>

#include <string>

#include "asset_look_fixture.h"
#include "engine/render/camera.h"

namespace {

using asset_look::AssetLook;
using asset_look::Describe;

// `kind` completes two template names, "Stone_" and "Frag_", so a stone and its fragments are
// tested against the same colour.
struct OreCase {
  const char* kind;
  std::function<bool(eng::Color32)> oreColour;
};

class WorldLook : public AssetLook {};

TEST_F(WorldLook, StonesAreGreyBouldersShowingTheirOreAndFragmentsGlitterInTheOreColour) {
  // Greenish, Reddish and Bluish are wrapped in lambdas because a default argument is not part of
  // a function's type: std::function could not call them with the colour alone. Yellowish has one
  // parameter and goes in as it is.
  const OreCase cases[] = {
      {"Gold", asset_look::Yellowish},
      {"Emerald", [](eng::Color32 c) { return asset_look::Greenish(c); }},
      {"Ruby", [](eng::Color32 c) { return asset_look::Reddish(c); }},
      {"Sapphire", [](eng::Color32 c) { return asset_look::Bluish(c); }},
  };
  const float xs[] = {-3.0f, -1.0f, 1.0f, 3.0f};
  for (int i = 0; i < 4; ++i) {
    const std::string kind = cases[i].kind;
    eng::Node* stone = Load("Stone_" + kind, {xs[i], 0.0f, 1.5f}, 20.0f * i);
    ASSERT_NE(stone, nullptr) << Complaints();
    stone->SetLocalScale(eng::Vec3(1.4f));
    for (int f = 0; f < 6; ++f) {
      // Six fragments in two rows of three: f % 3 picks the column and f / 3 the row. For f = 4
      // that is column 1, row 1, so x = xs[i] - 0.1 and z = -1.55. The yaw of 37 degrees per step
      // turns their faces to the light differently.
      eng::Node* frag =
          Load("Frag_" + kind, {xs[i] - 0.4f + 0.3f * (f % 3), 0.15f, -1.2f - 0.35f * (f / 3)}, 37.0f * f);
      ASSERT_NE(frag, nullptr) << Complaints();
      frag->SetLocalScale(eng::Vec3(0.3f));
    }
  }
  const asset_look::Shot shot = Render("stones_and_fragments");
  EXPECT_EQ(Complaints(), "");
  // Close channels make it grey; the range on red leaves out deep shadow and near-white
  // highlights.
  auto grey = [](eng::Color32 c) {
    return std::abs(c.r - c.g) < 25 && std::abs(c.g - c.b) < 30 && c.r > 70 && c.r < 230;
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].kind);
    const eng::Vec2 stone = ScreenOf({xs[i], 0.5f, 1.5f});
    // The grey and the ore are counted around the same point, so a boulder that is all rock or all
    // ore fails one of the two checks.
    EXPECT_GT(shot.Count(stone.x, stone.y, 35, grey), 600) << "a grey boulder, " << Describe(shot.At(stone.x, stone.y));
    EXPECT_GT(shot.Count(stone.x, stone.y, 40, cases[i].oreColour), 40) << "its ore shows";
    // z = -1.35 lies between the fragment rows at -1.2 and -1.55, so the square takes in both.
    const eng::Vec2 frags = ScreenOf({xs[i], 0.15f, -1.35f});
    EXPECT_GT(shot.Count(frags.x, frags.y, 30, cases[i].oreColour), 150) << "fragments in the ore colour";
  }
}

TEST_F(WorldLook, SellAndUpgradePadsAreTellApartAtAGlance) {
  ASSERT_NE(Load("SellPoint", {-2.2f, 0.0f, 0.0f}), nullptr) << Complaints();
  ASSERT_NE(Load("UpgradePoint", {2.2f, 0.0f, 0.0f}), nullptr) << Complaints();
  const asset_look::Shot shot = Render("sell_and_upgrade_points");
  EXPECT_EQ(Complaints(), "");
  // Both points lie nearer the camera than the signs checked below, so that mostly the pad's own
  // colour is counted.
  const eng::Vec2 sell = ScreenOf({-2.2f, 0.15f, -0.6f});
  const eng::Vec2 upgrade = ScreenOf({2.2f, 0.15f, -0.9f});
  // Red and blue both have to lead green: (150, 80, 200) passes, while a green pixel fails on both
  // counts.
  auto purple = [](eng::Color32 c) { return c.b > c.g + 50 && c.r > c.g + 20; };
  EXPECT_GT(shot.Count(sell.x, sell.y, 40, [](eng::Color32 c) { return asset_look::Greenish(c); }), 800)
      << "a green pad, " << Describe(shot.At(sell.x, sell.y));
  // The pads are 4.4 m apart, so any purple here would come from the sell pad itself.
  EXPECT_EQ(shot.Count(sell.x, sell.y, 40, purple), 0);
  EXPECT_GT(shot.Count(upgrade.x, upgrade.y, 40, purple), 800)
      << "a purple pad, " << Describe(shot.At(upgrade.x, upgrade.y));
  // The "$" lies in the middle of the sell pad, in yellow on the green.
  const eng::Vec2 sign = ScreenOf({-2.2f, 0.15f, -0.15f});
  EXPECT_GT(shot.Count(sign.x, sign.y, 25, asset_look::Yellowish), 60) << "the $ sign";
  // The arrow on the upgrade pad is white.
  const eng::Vec2 arrow = ScreenOf({2.2f, 0.15f, -0.3f});
  EXPECT_GT(shot.Count(arrow.x, arrow.y, 25, asset_look::Near("#FFFFFF", 40)), 80) << "the flat arrow";
}

TEST_F(WorldLook, BrushesMarkTheGroundWithDarkerFurrows) {
  // The level's height-map camera: straight down over the area the ground's material maps.
  eng::Node* map = world_->CreateNode("Map");
  map->SetPosition({0.0f, 30.0f, 0.0f});
  map->SetEulerAngles({90.0f, 0.0f, 0.0f});
  ASSERT_NE(Load("HoleBrush", {1.5f, 0.0f, 1.0f}), nullptr) << Complaints();
  world_->FindNode("HoleBrush")->SetLocalScale(eng::Vec3(2.0f));
  eng::Node* vehicle = Load("Vehicle", {-1.5f, 0.0f, 0.0f});
  ASSERT_NE(vehicle, nullptr) << Complaints();
  // The drum's brush stays behind on the sand as the vehicle leaves it: a stripe of its width.
  auto* camera = map->AddComponent<eng::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(40.0f);
  // Without the mask this camera would draw the ground and the vehicle's body into the height map
  // along with the brushes.
  camera->SetCullingMask(eng::Layers::Bit(eng::Layers::NameToLayer("Brush")));
  camera->SetDepth(-20.0f);
  camera->SetBackgroundColor(eng::Color::Black());
  // The texture is found once a template has named it, which the ground loaded in SetUp does.
  ASSERT_NE(asset_look::HeightMap(), nullptr) << "the ground names the height map";
  camera->SetTargetTexture(asset_look::HeightMap());
  // This frame still clears, so it wipes whatever the shared texture held to black. From the next
  // line on nothing is cleared and brush marks add up; with the two steps swapped, old marks would
  // stay in the map.
  Render("furrows_clear", 1);
  camera->SetClearFlags(eng::CameraClearFlags::Nothing);
  for (int i = 0; i < 30; ++i) {
    // Moves from z = -1 to 1.9 in steps of 0.1 m, short enough for the brush marks to overlap into
    // one stripe.
    vehicle->SetPosition({-1.5f, 0.0f, -1.0f + 0.1f * i});
    world_->Step(1.0f / 60.0f);
  }
  // The vehicle would hide part of its own track. Removing it leaves the marks in place, as the
  // map is no longer cleared.
  world_->DestroyImmediate(vehicle);
  const asset_look::Shot shot = Render("furrows");
  // Plain sand for comparison, taken away from both the hole and the track.
  const eng::Color32 sand = shot.At(ScreenOf({0.0f, 0.0f, -2.5f}).x, ScreenOf({0.0f, 0.0f, -2.5f}).y);
  const eng::Color32 hole = shot.At(ScreenOf({1.5f, 0.0f, 1.0f}).x, ScreenOf({1.5f, 0.0f, 1.0f}).y);
  const eng::Color32 track = shot.At(ScreenOf({-1.5f, 0.0f, 1.5f}).x, ScreenOf({-1.5f, 0.0f, 1.5f}).y);
  EXPECT_GT(sand.r, 180) << "warm sand " << Describe(sand);
  EXPECT_GT(sand.r, sand.b + 50) << Describe(sand);
  for (const eng::Color32& furrow : {hole, track}) {
    // Compares the sums of the channels: sand of (220, 190, 140) adds up to 550, so a furrow has
    // to stay below 430.
    EXPECT_LT(furrow.r + furrow.g + furrow.b, sand.r + sand.g + sand.b - 120) << "darker " << Describe(furrow);
    EXPECT_GT(furrow.r, furrow.b) << "still brown " << Describe(furrow);
  }
}

}  // namespace
