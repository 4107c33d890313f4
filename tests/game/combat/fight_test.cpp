// A whole fight on a level with one armed rival: the rival wakes and chases the player's vehicle,
// both fire, every hit on the player takes a fifth of a layer off its stack, the player's fire
// destroys the rival, the rival's burst of ore lands around it and the player's sweep collects what
// lands within reach, and the level reports the win.
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "engine/physics/box_collider.h"
#include "game/data/level_table.h"
#include "game/world/level_entity.h"

namespace combat_test {
namespace {

using game::PlayerEntity;

// The player with two layers of ore faces +z; the rival, with one, waits 7 m ahead facing it, wakes
// within 10 m and stops 2.5 m short of the player. The player fires every 0.8 s, the rival every
// 1 s, each hit a fifth of a layer. A volume far below is the out-of-play zone.
constexpr const char* kLevel = R"({ "name": "TestLevel",
  "components": [ { "type": "BoxCollider", "isTrigger": true, "center": [0, -30, 0], "size": [400, 10, 400] } ],
  "children": [
    { "name": "Map", "children": [ { "name": "HeightCam", "components": [
      { "type": "Camera", "orthographic": true, "clearFlags": "Depth" } ] } ] },
    { "name": "Player", "components": [ { "type": "PlayerData", "isLocalPlayer": true, "weaponLv": 2,
      "stoneRandomInfo": [[1, 1]] } ] },
    { "name": "Rival", "position": [0, 0, 7], "rotation": [0, 180, 0], "components": [ { "type": "PlayerData",
      "weaponLv": 1, "stoneRandomInfo": [[1, 1]], "triggerDistance": 10, "attackRange": 10, "stopDistance": 2.5 } ] } ] })";

// Loose ore falls and lands on the ground.
constexpr const char* kFallingFrag = R"({ "name": "Frag", "layer": "Frag", "components": [
  { "type": "RigidBody" }, { "type": "BoxCollider" } ] })";

class FightTest : public CombatTest {
 protected:
  FightTest() {
    assets.WriteEntity("TestLevel", kLevel);
    assets.WriteEntity("Frag_T", kFallingFrag);
    eng::Node* ground = env.world.CreateNode("Ground");
    ground->SetLayer(eng::Layers::NameToLayer("Ground"));
    ground->SetPosition({0, -0.6f, 0});
    ground->AddComponent<eng::BoxCollider>()->SetSize({100, 1, 100});
  }
};

TEST_F(FightTest, TheRivalChasesAndShootsThePlayerShootsBackDestroysItCollectsItsOreAndWins) {
  auto parms = game::NewEntityParms();
  parms->Set(game::EntityParmKey::LevelData, tables.GetDataTable<game::LevelTable>()->GetDataRow(1));
  const int levelId = game::EntityExtension::ShowEntity<game::LevelEntity>(
      M(), "TestLevel", game::Const::EntityGroup::Level, std::move(parms));
  ASSERT_TRUE(WaitShown(levelId));
  auto* level = dynamic_cast<game::LevelEntity*>(M().GetEntity(levelId)->Logic());
  std::vector<bool> results;
  level->SetGameOverCallback([&results](bool isWin) { results.push_back(isWin); });
  for (int i = 0; i < 50 && !level->IsAllReady(); ++i) Step();
  Settle();
  ASSERT_TRUE(level->IsAllReady());
  ASSERT_EQ(level->PlayersIdList().size(), 2u);
  PlayerEntity* player = level->Player();
  ASSERT_NE(player, nullptr);
  auto* rival = dynamic_cast<PlayerEntity*>(M().GetEntity(level->PlayersIdList()[1])->Logic());
  ASSERT_NE(rival, nullptr);
  ASSERT_EQ(player->Hp(), 50);
  ASSERT_EQ(rival->Hp(), 25);
  const int rivalId = rival->Id();

  level->StartGame();
  std::vector<int> playerStack{player->Hp()};
  float closest = 1e9f;
  int rivalShots = 0;
  int playerShots = 0;
  for (int i = 0; i < 1000 && results.empty(); ++i) {  // at most 20 s
    const float rivalFired = rival->LastFireTime();
    const float playerFired = player->LastFireTime();
    Step();
    if (player->Hp() != playerStack.back()) playerStack.push_back(player->Hp());
    if (results.empty()) {
      closest = std::min(closest, glm::distance(player->GetNode().Position(), rival->GetNode().Position()));
      rivalShots += rival->LastFireTime() != rivalFired;
    }
    playerShots += player->LastFireTime() != playerFired;
  }

  ASSERT_EQ(results, std::vector<bool>{true}) << "the level is won once, when its only rival is gone";
  EXPECT_LT(closest, 3.0f) << "the rival chased the player";
  EXPECT_GE(rivalShots, 2);
  EXPECT_GE(playerShots, 5) << "the fifth hit empties the rival's one layer and so destroys it";
  EXPECT_FALSE(M().HasEntity(rivalId)) << "the destroyed rival is hidden";
  EXPECT_FALSE(player->Destroyed());
  ASSERT_GE(playerStack.size(), 3u);
  for (size_t i = 1; i < playerStack.size(); ++i) {
    EXPECT_EQ(playerStack[i - 1] - playerStack[i], 5) << "hit " << i << ": a fifth of a 5 x 5 layer";
  }
  Settle();
  EXPECT_EQ(ShownCount("Effect/DeathExplosionFX"), 1);

  // The burst lands around where the rival stood; past its cool-down the player's sweep takes what
  // lies within reach.
  const int afterFight = player->Hp();
  RunFor(4.0f);
  int loose = 0;
  for (game::StoneFragEntity* frag : Shown<game::StoneFragEntity>()) loose += !frag->IsCollected();
  const int collected = player->Hp() - afterFight;
  EXPECT_GE(collected, 16) << "at least two sweeps' worth";
  // The rival's 4 x 4 x 8 burst: collected or still lying loose (debris keeps its collected mark).
  EXPECT_EQ(collected + loose, 128);
  EXPECT_EQ(results.size(), 1u);
}

}  // namespace
}  // namespace combat_test
