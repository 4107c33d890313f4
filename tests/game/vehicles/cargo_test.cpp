// Collecting loose ore, selling it at a sell point and paying for an upgrade with it.
#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/text_mesh.h"
#include "game/data/utility_ext_path.h"
#include "game/vehicles/sell_point.h"
#include "game/vehicles/vehicle_fixture.h"

namespace vehicle_test {
namespace {

using game::PlayerEntity;
using game::StoneFragEntity;

class Cargo : public VehicleTest {
 protected:
  // `count` loose fragments of stone kind `stoneId` on a ring of radius 1.5 around `centre`. Each show
  // takes a step, so once all have shown they are knocked loose again together: their cool-downs end in
  // the same step. (Waiting fragments would be knocked up by the drum instead.)
  std::vector<StoneFragEntity*> LooseRing(int count, const eng::Vec3& centre, int stoneId = 1) {
    std::vector<StoneFragEntity*> out;
    for (int i = 0; i < count; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
      out.push_back(ShowFrag(stoneId, centre + eng::Vec3(1.5f * std::cos(a), 0.0f, 1.5f * std::sin(a)), true));
    }
    for (StoneFragEntity* frag : out) {
      if (frag) frag->ActiveFrag(eng::Vec3(0.0f));
    }
    return out;
  }
  // Collects fragments of these stone kinds, bottom first, straight into the carriage.
  void Load(PlayerEntity& vehicle, std::initializer_list<int> stoneIds) {
    for (int id : stoneIds) {
      StoneFragEntity* frag = ShowFrag(id, vehicle.GetNode().Position() + eng::Vec3(0.0f, 3.0f, 0.0f), false);
      ASSERT_NE(frag, nullptr);
      vehicle.CollectFrag(*frag);
    }
  }
  StoneFragEntity* FragAt(PlayerEntity& vehicle, int slot) {
    return game::EntityExtension::LogicAs<StoneFragEntity>(M(), vehicle.StoneFragList()[slot]);
  }
  static std::string TextOf(fw::Entity& entity) {
    return entity.GetNode().GetComponentInChildren<eng::TextMesh>(true)->GetText();
  }
  int CountChanges(game::UserDataType type) const {
    int n = 0;
    for (const Change& c : changes) n += c.type == type ? 1 : 0;
    return n;
  }
};

TEST_F(Cargo, ASweepTakesAtMostEightAndTheRestOneIntervalLater) {
  PlayerEntity* vehicle = ShowVehicle(SpawnPoint(true));
  ASSERT_NE(vehicle, nullptr);
  const std::vector<StoneFragEntity*> frags = LooseRing(12, vehicle->GetNode().Position());
  ASSERT_EQ(vehicle->Hp(), 0);

  // Nothing is collectable for a second after the fragments popped up.
  int steps = 0;
  while (vehicle->Hp() == 0 && steps < 100) {
    Step();
    ++steps;
  }
  ASSERT_EQ(vehicle->Hp(), 8);
  EXPECT_GE(steps, 45) << "collected before the one-second cool-down";
  const float firstSweep = vehicle->LastCollectTime();

  Step(9);
  EXPECT_EQ(vehicle->Hp(), 8) << "swept again within collectInterval";
  Step(2);
  EXPECT_EQ(vehicle->Hp(), 12);
  EXPECT_NEAR(vehicle->LastCollectTime() - firstSweep, 0.2f, 0.021f);
  for (StoneFragEntity* frag : frags) EXPECT_TRUE(frag->IsCollected());
}

// Any vehicle sweeps up ore, but a rival only up to its starting layers and the configured layers
// above them, so that a burst it drives through cannot grow it far past its level's tuning.
TEST_F(Cargo, ARivalSweepsUpToItsCargoBoundThePlayerWithoutOne) {
  struct Case {
    const char* what;
    bool local;
    int startLayers;
    const char* layersAbove;  // GameConfig's NpcCargoLayersAboveStart; null: not configured
    int hp;                   // after sweeping a ring of 40
  };
  const Case cases[] = {
      {"rival, one layer above", false, 1, "1", 50},  {"rival, none above", false, 2, "0", 50},
      {"rival, no bound set", false, 1, nullptr, 65}, {"rival, negative: no bound", false, 1, "-1", 65},
      {"player, bound set", true, 1, "1", 65},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    config.RemoveConfig("NpcCargoLayersAboveStart");
    if (c.layersAbove) {
      ASSERT_TRUE(config.AddConfig("NpcCargoLayersAboveStart", c.layersAbove));
    }
    x += 20.0f;
    PlayerEntity* vehicle = ShowVehicle(SpawnPoint(c.local, c.startLayers), eng::Vec3(x, 0.0f, 0.0f));
    ASSERT_NE(vehicle, nullptr);
    ASSERT_EQ(vehicle->Hp(), 25 * c.startLayers);
    const std::vector<StoneFragEntity*> frags = LooseRing(40, vehicle->GetNode().Position());
    RunFor(3.0f);
    EXPECT_EQ(vehicle->Hp(), c.hp);
    int lying = 0;
    for (StoneFragEntity* frag : frags) lying += !frag->IsCollected();
    EXPECT_EQ(lying, 25 * c.startLayers + 40 - c.hp) << "what a full rival leaves lies there for the others";
  }
}

TEST_F(Cargo, WaitingAndCarriedFragmentsAreNeverSwept) {
  PlayerEntity* vehicle = ShowVehicle(SpawnPoint(true));
  PlayerEntity* other = ShowVehicle(SpawnPoint(false, 1), eng::Vec3(1.0f, 0.0f, 0.0f));
  ASSERT_NE(vehicle, nullptr);
  ASSERT_NE(other, nullptr);
  StoneFragEntity* waiting = ShowFrag(1, eng::Vec3(-1.2f, 0.0f, 0.0f), false);
  RunFor(1.5f);
  EXPECT_EQ(vehicle->Hp(), 0);
  EXPECT_FALSE(waiting->IsCollected());
  EXPECT_EQ(other->Hp(), 25);
}

TEST_F(Cargo, SellingSevenCreditsEachRewardAsItsFragmentLands) {
  PlayerEntity* vehicle = ShowVehicle(SpawnPoint(true));
  ASSERT_NE(vehicle, nullptr);
  Load(*vehicle, {2, 3, 2, 3, 2, 3, 2});  // rewards 10 and 5; the top is a 10
  Settle();
  ASSERT_EQ(vehicle->StoneWorth(), 55);
  eng::Node* point = env.world.CreateNode("SellStonePoint");
  point->SetPosition(eng::Vec3(4.0f, 0.0f, 0.0f));
  ASSERT_EQ(Money(), 0);

  vehicle->SellFrags(10, point);
  EXPECT_EQ(vehicle->Hp(), 0);
  EXPECT_EQ(vehicle->StoneWorth(), 0) << "the worth drops at once";
  EXPECT_EQ(Money(), 0) << "money comes only when a fragment lands";

  // The i-th fragment (from the top) lands after 0.4 + 0.02 i seconds: 10, 5, 10, 5, 10, 5, 10.
  std::vector<int> landed;
  for (int step = 0; step < 40; ++step) {
    Step();
    if (landed.empty() ? Money() > 0 : Money() != landed.back()) landed.push_back(Money());
    if (Now() < 0.39f) {
      EXPECT_EQ(Money(), 0);
    }
  }
  EXPECT_EQ(landed, (std::vector<int>{10, 15, 25, 30, 40, 45, 55}));
  // One running figure over the point counts the landings (a text per fragment made a heap).
  const std::string moneyText = game::UtilityExt::Path::GetEntityPath("Effect/MoneyText");
  std::vector<fw::Entity*> texts = M().GetEntities(moneyText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(TextOf(*texts[0]), "+$55");
  const eng::Vec3 over = texts[0]->GetNode().Position() - point->Position();
  EXPECT_NEAR(over.x, 0.0f, 1e-4f);
  EXPECT_GT(over.y, 2.0f) << "above the point";

  // Once it has risen and faded, the next sale counts afresh.
  RunFor(2.0f);
  EXPECT_TRUE(M().GetEntities(moneyText).empty());
  Load(*vehicle, {2});
  RunFor(1.0f);
  vehicle->SellFrags(10, point);
  RunFor(0.6f);
  texts = M().GetEntities(moneyText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(TextOf(*texts[0]), "+$10");
}

// A level that ends mid-sale hides the fragments still flying to the point: each is paid as it goes,
// none twice, so what was sold is never lost.
TEST_F(Cargo, SoldOreHiddenBeforeItLandsIsStillPaidOnce) {
  PlayerEntity* vehicle = ShowVehicle(SpawnPoint(true));
  ASSERT_NE(vehicle, nullptr);
  Load(*vehicle, {2, 3, 2, 3});  // 10 + 5 + 10 + 5
  Settle();
  const std::vector<int> ids = vehicle->StoneFragList();
  eng::Node* point = env.world.CreateNode("SellStonePoint");
  point->SetPosition(eng::Vec3(4.0f, 0.0f, 0.0f));

  vehicle->SellFrags(10, point);
  RunFor(0.2f);
  ASSERT_EQ(Money(), 0) << "none has landed yet";
  M().HideEntity(ids[0]);
  M().HideEntity(ids[2]);
  EXPECT_EQ(Money(), 20) << "the two hidden in flight are paid at once";
  RunFor(1.0f);
  EXPECT_EQ(Money(), 30) << "the others when they land, and the hidden ones not again";
}

// Ore that leaves the carriage while it still flies into its slot must stop that flight: it is made
// in the carriage's space and, once the piece is detached, would carry it to the world's origin, or
// (after a hide) out of the stone that takes the pooled instance next.
TEST_F(Cargo, OreLeavingTheCarriageMidFlightStopsFlyingToItsSlot) {
  const eng::Vec3 at(20.0f, 0.0f, 20.0f);
  struct Case {
    const char* what;
    bool hidden;  // hidden (as lost ore vanishes) rather than knocked off as debris
  };
  for (const Case& c : {Case{"knocked off", false}, Case{"hidden, then shown again in a stone", true}}) {
    SCOPED_TRACE(c.what);
    PlayerEntity* vehicle = ShowVehicle(SpawnPoint(true), at);
    ASSERT_NE(vehicle, nullptr);
    Load(*vehicle, {1});
    StoneFragEntity* frag = FragAt(*vehicle, 0);
    ASSERT_NE(frag, nullptr);
    eng::Node& node = frag->GetNode();
    Step(5);  // halfway to the slot
    eng::TweenManager& tweens = eng::TweenManager::Of(env.world);
    ASSERT_TRUE(tweens.IsTweening(&node));
    if (!c.hidden) {
      vehicle->DropFrag(1);  // one fragment: it flies off
      EXPECT_FALSE(tweens.IsTweening(&node));
      RunFor(0.5f);
      EXPECT_LT(glm::distance(node.Position(), at), 8.0f) << "debris flies off from the vehicle, 28 m from the origin";
    } else {
      game::EntityExtension::HideEntitySafe(M(), frag->Id());
      EXPECT_FALSE(tweens.IsTweening(&node));
      Step();
      const eng::Vec3 stone(-6.0f, 0.5f, 3.0f);
      StoneFragEntity* reused = ShowFrag(1, stone, false);
      ASSERT_EQ(reused, frag) << "the pooled instance";
      RunFor(1.0f);
      EXPECT_LT(glm::distance(node.Position(), stone), 1e-4f) << "it waits in its new stone";
    }
    M().HideAllLoadedEntities();
    Settle();
  }
}

}  // namespace
}  // namespace vehicle_test
