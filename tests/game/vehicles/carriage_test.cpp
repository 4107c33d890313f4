// The carriage: where each slot of the stack lies, how many layers the level text shows, and the
// cargo a vehicle starts with.
#include "game/vehicles/vehicle_fixture.h"

namespace vehicle_test {
namespace {

using game::PlayerEntity;

// One row of the slot table: `local` is the position expected from CalculateFragPos, in the
// carriage's own space. Slots run along x first, then z, then up y. Slot 5 is column 0 of row 1,
// so x is (0 - 2) * 0.2 = -0.4 and z is (1 - 2) * 0.2 = -0.2.
struct SlotCase {
  const char* name;
  int slot;
  eng::Vec3 local;
};

class CarriageSlots : public VehicleTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(CarriageSlots, LieOnAGridCentredOnTheCarriage) {
  PlayerEntity* vehicle = ShowVehicle(SpawnPoint(true));
  ASSERT_NE(vehicle, nullptr);
  // The expected positions hold only for a 5 by 5 layer of 0.2 fragments, so a changed default
  // stops the test here instead of failing as a wrong position.
  ASSERT_EQ(vehicle->fragRowCol, eng::Vec2i(5, 5));
  ASSERT_FLOAT_EQ(vehicle->fragSize, 0.2f);
  const eng::Vec3 p = vehicle->CalculateFragPos(GetParam().slot);
  EXPECT_NEAR(p.x, GetParam().local.x, 1e-5f);
  EXPECT_NEAR(p.y, GetParam().local.y, 1e-5f);
  EXPECT_NEAR(p.z, GetParam().local.z, 1e-5f);
}

// The cases sit on either side of each wrap: 4 to 5 starts a new row, 24 to 25 a new layer.
INSTANTIATE_TEST_SUITE_P(FiveByFive, CarriageSlots,
                         ::testing::Values(SlotCase{"FirstSlot", 0, {-0.4f, 0.0f, -0.4f}},
                                           SlotCase{"EndOfRowZero", 4, {0.4f, 0.0f, -0.4f}},
                                           SlotCase{"StartOfRowOne", 5, {-0.4f, 0.0f, -0.2f}},
                                           SlotCase{"LastSlotOfLayerZero", 24, {0.4f, 0.0f, 0.4f}},
                                           SlotCase{"FirstSlotOfLayerOne", 25, {-0.4f, 0.2f, -0.4f}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(VehicleTest, TheTwentySixthFragmentOpensLayerTwoAndTheTextCountsIt) {
  PlayerEntity* vehicle = ShowVehicle(SpawnPoint(true, 1));
  ASSERT_NE(vehicle, nullptr);
  // 25 fragments fill one layer exactly, so the count still reads 1; the next fragment has to
  // start the second layer.
  ASSERT_EQ(vehicle->Hp(), 25);
  EXPECT_EQ(LevelText(*vehicle), "1");
  EXPECT_EQ(vehicle->WeaponLv(), 1);

  game::StoneFragEntity* frag = ShowFrag(1, vehicle->GetNode().Position() + eng::Vec3(1.2f, 0.0f, 0.0f), true);
  ASSERT_NE(frag, nullptr);
  RunFor(1.1f);  // past the fragment's collect cool-down; the sweep takes it

  ASSERT_EQ(vehicle->Hp(), 26);
  // New cargo goes to the end of the list, which makes the back the top of the stack.
  EXPECT_EQ(vehicle->StoneFragList().back(), frag->Id());
  EXPECT_TRUE(frag->IsCollected());
  EXPECT_EQ(frag->GetNode().Parent(), vehicle->GetNode().Find("LayerCenter"));
  EXPECT_EQ(LevelText(*vehicle), "2");
  EXPECT_EQ(vehicle->WeaponLv(), 2);
  // It flew into slot 25: one fragment size above slot 0.
  RunFor(1.0f);
  // The position is relative to LayerCenter, the parent checked above, so it compares directly
  // with a slot position.
  const eng::Vec3 slot = frag->GetNode().LocalPosition();
  EXPECT_NEAR(slot.x, -0.4f, 1e-4f);
  EXPECT_NEAR(slot.y, 0.2f, 1e-4f);
  EXPECT_NEAR(slot.z, -0.4f, 1e-4f);
  EXPECT_NEAR(frag->GetNode().LocalScale().x, 0.2f, 1e-4f);
  // The weapon mount sits on top of the two layers.
  EXPECT_NEAR(vehicle->GetAimNode()->LocalPosition().y, 0.4f, 1e-4f);
}

struct StartCase {
  const char* name;
  int weaponLv;
  int hp;
  const char* text;  // the template's "lv" when nothing is written
};

class StartingCargo : public VehicleTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartingCargo, FillsWholeLayersAndWritesTheTextOnlyWhenThereIsCargo) {
  PlayerEntity* vehicle = ShowVehicle(SpawnPoint(true, GetParam().weaponLv));
  ASSERT_NE(vehicle, nullptr);
  EXPECT_EQ(vehicle->Hp(), GetParam().hp);
  EXPECT_EQ(LevelText(*vehicle), GetParam().text);
  // Soft stone is worth 1 a fragment.
  EXPECT_EQ(vehicle->StoneWorth(), GetParam().hp);
  for (int id : vehicle->StoneFragList()) {
    auto* frag = dynamic_cast<game::StoneFragEntity*>(M().GetEntity(id)->Logic());
    ASSERT_NE(frag, nullptr);
    EXPECT_TRUE(frag->IsCollected());
    EXPECT_EQ(frag->GetNode().Parent(), vehicle->GetNode().Find("LayerCenter"));
  }
  // An empty list has no back(), so the Empty case must skip this. With 50 fragments the top is
  // slot 49, the last slot of the second layer.
  if (GetParam().hp > 0) {
    auto* top = M().GetEntity(vehicle->StoneFragList().back());
    const eng::Vec3 expected = vehicle->CalculateFragPos(GetParam().hp - 1);
    EXPECT_NEAR(glm::distance(top->GetNode().LocalPosition(), expected), 0.0f, 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Spawn, StartingCargo,
                         ::testing::Values(StartCase{"Empty", 0, 0, "lv"}, StartCase{"TwoLayers", 2, 50, "2"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(VehicleTest, ARepeatedShowStartsFromTheNewSpawnPointsCargoAndWorth) {
  PlayerEntity* first = ShowVehicle(SpawnPoint(true, 2));
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->StoneWorth(), 50);
  game::EntityExtension::HideEntitySafe(M(), first);
  // The hidden vehicle needs these steps to get back to the pool before the next show; the test
  // depends on getting the same instance again.
  Step(2);
  PlayerEntity* again = ShowVehicle(SpawnPoint(true, 1));
  ASSERT_EQ(again, first) << "the pooled instance is reused";
  // Cargo left over from the first show would add up to 75 here, in both count and worth.
  EXPECT_EQ(again->Hp(), 25);
  EXPECT_EQ(again->StoneWorth(), 25);
  EXPECT_EQ(LevelText(*again), "1");
}

}  // namespace
}  // namespace vehicle_test
