// Paying for the next upgrade level with ore: which fragments are spent, what is left, and what the
// new level brings; and paying or selling while the starting cargo is still loading.
#include <algorithm>
#include <vector>

#include "engine/core/layers.h"
#include "game/entities/weapon_entity.h"
#include "game/vehicles/vehicle_fixture.h"

namespace vehicle_test {
namespace {

using game::PlayerEntity;

// Stone kinds: 2 is worth 10, 3 is worth 5.
struct PayCase {
  const char* name;
  std::vector<int> cargo;  // stone kinds, bottom of the stack first
  int cost;
  bool paid;
  int spent;  // fragments taken off the top
  int worthAfter;
};

class PayWithOre : public VehicleTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(PayWithOre, SpendsFromTheTopUntilTheCostIsCovered) {
  const PayCase& c = GetParam();
  PlayerEntity* vehicle = ShowVehicle(SpawnPoint(true));
  ASSERT_NE(vehicle, nullptr);
  for (int kind : c.cargo) Carry(*vehicle, {kind});
  const std::vector<int> before = vehicle->StoneFragList();
  ASSERT_EQ(vehicle->PlayerLV(), 1);
  const eng::Vec3 button(0.0f, 6.0f, 3.0f);

  EXPECT_EQ(vehicle->UpgradeByOre(c.cost, button), c.paid);
  EXPECT_EQ(vehicle->StoneWorth(), c.worthAfter);
  EXPECT_EQ(vehicle->PlayerLV(), c.paid ? 2 : 1);
  ASSERT_EQ(vehicle->Hp(), static_cast<int>(before.size()) - c.spent);
  // What stays is the bottom of the stack, untouched.
  EXPECT_EQ(vehicle->StoneFragList(), std::vector<int>(before.begin(), before.begin() + vehicle->Hp()));
  eng::Node* carriage = vehicle->GetNode().Find("LayerCenter");
  for (int id : vehicle->StoneFragList()) EXPECT_EQ(M().GetEntity(id)->GetNode().Parent(), carriage);

  // The spent ones leave the carriage for the interface's layer and are gone once they reach the button.
  const int uiLayer = eng::Layers::NameToLayer("UI");
  for (size_t i = static_cast<size_t>(vehicle->Hp()); i < before.size(); ++i) {
    fw::Entity* frag = M().GetEntity(before[i]);
    ASSERT_NE(frag, nullptr);
    EXPECT_NE(frag->GetNode().Parent(), carriage);
    EXPECT_EQ(frag->GetNode().Layer(), uiLayer);
  }
  RunFor(2.0f);
  for (size_t i = static_cast<size_t>(vehicle->Hp()); i < before.size(); ++i) EXPECT_FALSE(M().HasEntity(before[i]));
  for (int id : vehicle->StoneFragList()) EXPECT_TRUE(M().HasEntity(id));
}

INSTANTIATE_TEST_SUITE_P(Cases, PayWithOre,
                         ::testing::Values(
                             // Worth 45: four tens pay 40 and the five at the bottom stays, worth 5.
                             PayCase{"FourTensOverAFive", {3, 2, 2, 2, 2}, 40, true, 4, 5},
                             PayCase{"ExactWorth", {2, 2, 2, 2}, 40, true, 4, 0},
                             // 10 + 10 does not reach 25; the third ten overpays by 5, which is not given back.
                             PayCase{"TheLastFragmentOverpays", {3, 3, 2, 2, 2}, 25, true, 3, 10},
                             PayCase{"BelowTheCost", {3, 2, 2, 2}, 40, false, 0, 35}),
                         [](const auto& test) { return std::string(test.param.name); });

// The spent ore flies to the button on the interface's layer; its instances go back to the pool and
// the next stone of that kind takes them again. There they must be ore again: on the fragments' own
// layer, which the drum and the sweep see, and no longer flying anywhere.
TEST_F(VehicleTest, OreSpentOnAnUpgradeComesBackFromThePoolAsOreThatCanBeCollected) {
  PlayerEntity* vehicle = ShowVehicle(SpawnPoint(true));
  ASSERT_NE(vehicle, nullptr);
  Carry(*vehicle, {2, 2, 2, 2});
  std::vector<eng::Node*> spent;
  for (int id : vehicle->StoneFragList()) spent.push_back(&M().GetEntity(id)->GetNode());
  const int fragLayer = spent.front()->Layer();
  ASSERT_EQ(fragLayer, eng::Layers::NameToLayer("Frag"));
  ASSERT_TRUE(vehicle->UpgradeByOre(40, eng::Vec3(0.0f, 6.0f, 3.0f)));
  ASSERT_EQ(vehicle->Hp(), 0);
  RunFor(2.0f);

  std::vector<game::StoneFragEntity*> again;
  for (int i = 0; i < 4; ++i) {
    game::StoneFragEntity* frag = ShowFrag(2, eng::Vec3(1.2f, 0.0f, 0.3f * static_cast<float>(i)), true);
    ASSERT_NE(frag, nullptr);
    EXPECT_NE(std::find(spent.begin(), spent.end(), &frag->GetNode()), spent.end()) << "a pooled instance";
    EXPECT_EQ(frag->GetNode().Layer(), fragLayer);
    again.push_back(frag);
  }
  RunFor(1.5f);
  EXPECT_EQ(vehicle->Hp(), 4) << "the sweep finds them past their cool-down";
  EXPECT_EQ(vehicle->StoneWorth(), 40);
}

// The ore taken by a payment comes off the level text and the weapon mount too.
TEST_F(VehicleTest, PayingOffALayerLowersTheTextAndTheMount) {
  PlayerEntity* vehicle = ShowVehicle(SpawnPoint(true, 1));  // 25 soft fragments worth 1
  ASSERT_NE(vehicle, nullptr);
  Carry(*vehicle, {2, 2});
  ASSERT_EQ(LevelText(*vehicle), "2");
  ASSERT_EQ(vehicle->StoneWorth(), 45);

  ASSERT_TRUE(vehicle->UpgradeByOre(20, eng::Vec3(0.0f, 6.0f, 3.0f)));
  EXPECT_EQ(vehicle->Hp(), 25);
  EXPECT_EQ(vehicle->StoneWorth(), 25);
  EXPECT_EQ(LevelText(*vehicle), "1");
  RunFor(1.0f);
  EXPECT_NEAR(vehicle->GetAimNode()->LocalPosition().y, 0.2f, 1e-4f);
}

// The starting cargo is counted when its fragments are asked for, before they have loaded; a payment
// in that moment must count their worth as well.
TEST_F(VehicleTest, CargoStillLoadingPaysWithItsWorth) {
  PlayerEntity* vehicle = ShowVehicle(SpawnPoint(true, 1), eng::Vec3(0.0f), eng::Vec3(0.0f), false);
  ASSERT_NE(vehicle, nullptr);
  ASSERT_GT(M().LoadingEntityCount(), 0u) << "the starting cargo had already loaded";
  ASSERT_EQ(vehicle->StoneWorth(), 25);

  ASSERT_TRUE(vehicle->UpgradeByOre(10, eng::Vec3(0.0f, 6.0f, 3.0f)));
  EXPECT_EQ(vehicle->Hp(), 15);
  EXPECT_EQ(vehicle->StoneWorth(), 15);
  Settle();
  RunFor(1.0f);
  EXPECT_EQ(vehicle->Hp(), 15);
  EXPECT_EQ(vehicle->StoneWorth(), 15);
  for (int id : vehicle->StoneFragList()) EXPECT_TRUE(M().HasEntity(id));
}

TEST_F(VehicleTest, CargoStillLoadingSellsForItsWorth) {
  PlayerEntity* vehicle = ShowVehicle(SpawnPoint(true, 1), eng::Vec3(0.0f), eng::Vec3(0.0f), false);
  ASSERT_NE(vehicle, nullptr);
  ASSERT_GT(M().LoadingEntityCount(), 0u) << "the starting cargo had already loaded";
  eng::Node* point = env.world.CreateNode("SellStonePoint");
  point->SetPosition(eng::Vec3(4.0f, 0.0f, 0.0f));

  vehicle->SellFrags(10, point);
  EXPECT_EQ(vehicle->Hp(), 15);
  EXPECT_EQ(vehicle->StoneWorth(), 15);
  Settle();
  RunFor(1.0f);
  EXPECT_EQ(vehicle->StoneWorth(), 15);
  EXPECT_EQ(Money(), 10);
}

struct LevelCase {
  const char* name;
  int fromLv;
  int cost;
  const char* skin;  // active after the upgrade
};

class UpgradeLevel : public VehicleTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(UpgradeLevel, RaisesTheLevelByOneWithItsStatsSkinAndWeapon) {
  const LevelCase& c = GetParam();
  PlayerEntity* vehicle = ShowVehicle(SpawnPoint(true, 0, c.fromLv));
  ASSERT_NE(vehicle, nullptr);
  Carry(*vehicle, {2, 2, 2, 2, 2, 2});
  const int oldWeapon = vehicle->WeaponEntityId();
  changes.clear();

  ASSERT_TRUE(vehicle->UpgradeByOre(c.cost, eng::Vec3(0.0f, 6.0f, 3.0f)));
  EXPECT_EQ(vehicle->PlayerLV(), c.fromLv + 1);
  EXPECT_EQ(vehicle->LvData(), tables.GetDataTable<game::UpgradeTable>()->GetDataRow(c.fromLv + 1));
  eng::Node* skins = vehicle->GetNode().Find("Skins");
  EXPECT_TRUE(skins->Find(c.skin)->ActiveSelf());
  for (size_t i = 0; i < skins->ChildCount(); ++i) {
    const eng::Node* skin = skins->Child(i);
    if (skin->Name() != c.skin) {
      EXPECT_FALSE(skin->ActiveSelf()) << skin->Name();
    }
  }
  Settle();
  Step(2);
  // Every rise mounts the weapon anew, with its upgrade animation.
  EXPECT_NE(vehicle->WeaponEntityId(), oldWeapon);
  EXPECT_FALSE(M().HasEntity(oldWeapon));
  ASSERT_NE(vehicle->Weapon(), nullptr);
  EXPECT_EQ(vehicle->Weapon()->GetNode().Parent(), vehicle->GetAimNode());
  bool announced = false;
  for (const Change& change : changes) {
    if (change.type == game::UserDataType::PLAYER_LV && change.sender == vehicle) {
      announced = true;
      EXPECT_EQ(change.value, c.fromLv + 1);
    }
  }
  EXPECT_TRUE(announced);
}

INSTANTIATE_TEST_SUITE_P(Rows, UpgradeLevel,
                         ::testing::Values(LevelCase{"SameBodyTunedEngine", 1, 40, "Skin_A"},
                                           LevelCase{"NewBody", 2, 60, "Skin_B"}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vehicle_test
