// The level entity: spawning one vehicle per spawn point, readiness, steering, the end of the level
// decided once, the out-of-play volume and the height map. The vehicle is a stand-in for the vehicle's
// own set-up (skins, weapons, cargo): it keeps the contract the level relies on, whose it is, steering
// and destruction, from PlayerEntity itself.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/rig/virtual_camera.h"
#include "framework/entity/entity_events.h"
#include "framework/event/event_manager.h"
#include "game/entities/player_data.h"
#include "game/entities/spin_blade_entity.h"
#include "game/vehicles/player_entity.h"
#include "game/vehicles/vehicle_registration.h"
#include "game/world/camera_follower.h"
#include "game/world/level_entity.h"
#include "game/world/stone_frag_entity.h"
#include "world_fixture.h"

namespace {

using game::EntityParmKey;
using game::LevelEntity;
using game::PlayerEntity;
using world_test::WorldTest;

// Each override calls EntityBase directly and so skips PlayerEntity's own set-up, while the level
// still sees a PlayerEntity with its real steering and destruction code.
class StandInVehicle : public PlayerEntity {
 public:
  void OnInit(const std::any& userData) override { game::EntityBase::OnInit(userData); }
  void OnShow(const std::any& userData) override {
    game::EntityBase::OnShow(userData);
    const game::EntityParmMap* parms = EntityParms();
    // Find yields a pointer to the stored pointer, so the map, the entry and the stored value are
    // each checked before use. A vehicle without spawn data counts as a rival.
    game::PlayerData* const* data = parms ? parms->Find(EntityParmKey::PlayerData) : nullptr;
    SetIsLocalPlayer(data && *data && (*data)->isLocalPlayer);
    // Vehicles are pooled, so flags left by an earlier show must be reset here. Steering stays off
    // until the level's StartGame turns it on.
    SetDestroyed(false);
    SetSteerable(false);
  }
  void OnHide(bool isShutdown, const std::any& userData) override { game::EntityBase::OnHide(isShutdown, userData); }
  // Both updates are empty so that a vehicle stays exactly where its spawn point or a test has put
  // it.
  void OnUpdate(float, float) override {}
  void FixedUpdate() override {}
};

// The body is kinematic, so the vehicle does not fall; with its collider it can still enter the
// level's trigger volume.
constexpr const char* kVehicle = R"({"name": "Vehicle", "components": [
    {"type": "RigidBody", "isKinematic": true}, {"type": "CapsuleCollider"}]})";

constexpr const char* kSpinBlade = R"({"name": "SpinBlade", "components": [
    {"type": "RigidBody", "isKinematic": true, "useGravity": false}],
    "children": [{"name": "Arm", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider"}]}]})";

// A level with a local player's spawn point followed by `rivals` rivals and `blades` spin-blade points,
// the height-map camera and the out-of-play volume below the map.
std::string LevelTemplate(int rivals, int blades = 0) {
  // The player's point comes before those of the rivals, which is why index 0 of the level's id
  // list is the player's vehicle and the rivals follow from index 1.
  std::string spawns = R"({"name": "Player", "position": [1, 0, 2], "rotation": [0, 90, 0],
      "components": [{"type": "PlayerData", "isLocalPlayer": true}]})";
  for (int i = 0; i < rivals; ++i) {
    // The raw string ends right after "Rival", so the number joins the name. Rival i stands at x =
    // 10 + 5i, so two rivals are at 10 and 15.
    spawns += R"(, {"name": "Rival)" + std::to_string(i) + R"(", "position": [)" + std::to_string(10 + 5 * i) +
              R"(, 0, 0], "components": [{"type": "PlayerData"}]})";
  }
  for (int i = 0; i < blades; ++i) {
    // Blade i stands at z = 4i with a yaw of 30i degrees, so the second is at (-6, 0, 4) turned by
    // 30. The spin-blade test works back from z to the index to check this.
    spawns += R"(, {"name": "Blade)" + std::to_string(i) + R"(", "position": [-6, 0, )" + std::to_string(4 * i) +
              R"(], "rotation": [0, )" + std::to_string(30 * i) +
              R"(, 0], "components": [{"type": "SpinBladePoint"}]})";
  }
  // The trigger is 10 high around y = -20, so it spans -25 to -15 and reaches 100 to each side in
  // x and z. The height camera starts with a red background and depth clearing, so black and no
  // clearing can only come from the level.
  return R"({"name": "LevelTest",
      "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, -20, 0], "size": [200, 10, 200]}],
      "children": [
        {"name": "Map", "children": [{"name": "HeightCam", "components": [
          {"type": "Camera", "orthographic": true, "clearFlags": "Depth", "backgroundColor": "#FF0000"}]}]},
        )" +
         spawns + "]}";
}

class LevelEntityTest : public WorldTest {
 protected:
  LevelEntityTest() {
    static const bool registered = [] {
      game::RegisterVehicleComponents(fw::EntityComponent::Registry());
      fw::EntityComponent::LogicRegistry().Register<StandInVehicle>("PlayerEntity");
      return true;
    }();
    (void)registered;
    assets.WriteEntity("Vehicle", kVehicle);
    assets.WriteEntity("SpinBlade", kSpinBlade);
  }

  // Shows the level with `rivals` rivals (and `blades` spin blades) and runs until its vehicles have loaded.
  LevelEntity* ShowLevel(int rivals, int framesAfter = 5, int blades = 0) {
    // One template per layout: the manager keeps what it has read of a template.
    const std::string name = "Level" + std::to_string(rivals) + "Rivals" + std::to_string(blades) + "Blades";
    assets.WriteEntity(name, LevelTemplate(rivals, blades));
    game::EntityParmsPtr parms = game::NewEntityParms();
    parms->Set(EntityParmKey::LevelData, RowOf<game::LevelTable>(1));
    levelId =
        game::EntityExtension::ShowEntity<LevelEntity>(M(), name, game::Const::EntityGroup::Level, std::move(parms));
    // One step shows the level itself; its vehicles are still loading afterwards, which lets a
    // test with framesAfter 0 watch or disturb that loading.
    Step();
    LevelEntity* level = LogicOf<LevelEntity>(levelId);
    if (level) {
      // Set before the remaining frames run, so that a result decided while vehicles load is
      // recorded too. Each show sets it anew.
      level->SetGameOverCallback([this](bool isWin) { results.push_back(isWin); });
      Step(framesAfter);
    }
    return level;
  }
  StandInVehicle* Vehicle(int id) { return LogicOf<StandInVehicle>(id); }

  int levelId = 0;
  std::vector<bool> results;
};

TEST_F(LevelEntityTest, AShowSpawnsOneVehiclePerSpawnPointAndIsReadyOnlyWhenTheLastHasShown) {
  eng::Node* rig = W().CreateNode("Main Camera");
  rig->AddComponent<eng::Camera>();
  auto* follower = rig->AddComponent<game::CameraFollower>();
  follower->followerVCamera = W().CreateNode("FollowerVCamera")->AddComponent<eng::VirtualCamera>();

  // With no frames after the show, the list of loading vehicles can be checked before any of them
  // has arrived.
  LevelEntity* level = ShowLevel(2, 0);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(LevelEntity::Instance(), level);
  EXPECT_EQ(level->LevelData(), RowOf<game::LevelTable>(1));
  EXPECT_FALSE(level->IsAllReady());
  ASSERT_EQ(level->PlayersIdList().size(), 3u);
  EXPECT_EQ(level->LoadTaskList(), level->PlayersIdList());
  for (int id : level->LoadTaskList()) EXPECT_TRUE(M().IsLoadingEntity(id));

  for (int i = 0; i < 10 && !level->IsAllReady(); ++i) {
    Step();
    if (!level->IsAllReady()) {
      bool anyLoading = false;
      // While the level is not ready, some vehicle must still be loading or absent. This catches a
      // level that stays unready after its last vehicle has shown.
      for (int id : level->PlayersIdList()) anyLoading = anyLoading || M().IsLoadingEntity(id) || !M().HasEntity(id);
      EXPECT_TRUE(anyLoading) << "every vehicle is shown, yet the level is not ready";
    }
  }
  ASSERT_TRUE(level->IsAllReady());
  EXPECT_TRUE(level->LoadTaskList().empty());
  const std::vector<int> ids = level->PlayersIdList();
  StandInVehicle* local = Vehicle(ids[0]);
  ASSERT_NE(local, nullptr);
  EXPECT_TRUE(local->IsLocalPlayer());
  EXPECT_EQ(level->Player(), local);
  EXPECT_EQ(follower->target.Get(), &local->GetNode()) << "the camera follows the player's vehicle";
  EXPECT_EQ(local->GetNode().Position(), eng::Vec3(1, 0, 2));
  EXPECT_NEAR(local->GetNode().EulerAngles().y, 90.0f, 1e-3f);
  EXPECT_FALSE(Vehicle(ids[1])->IsLocalPlayer());
  EXPECT_EQ(Vehicle(ids[2])->GetNode().Position(), eng::Vec3(15, 0, 0));
}

TEST_F(LevelEntityTest, TheLevelEndsOnceLostWithThePlayerOrWonWithTheLastRival) {
  struct Case {
    const char* what;
    int rivals;
    // Reported in this order, one after another within the same frame.
    std::vector<int> destroyed;  // spawn indices, 0 the player's vehicle
    // Empty when the level must go on; otherwise true for a win and false for a loss.
    std::optional<bool> result;
    bool withCallback = true;
  };
  const Case cases[] = {
      {"one rival of two", 2, {1}, std::nullopt},
      {"both rivals", 2, {1, 2}, true},
      {"the second rival first", 2, {2, 1}, true},
      {"a rival reported twice", 2, {1, 1}, std::nullopt},
      {"the player, then a rival", 2, {0, 1}, false},
      {"the player, then every rival", 2, {0, 1, 2}, false},
      {"the only rival", 1, {1}, true},
      {"no rival at all: only the player can end it", 0, {0}, false},
      {"no game-over callback", 2, {1, 2}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    results.clear();
    LevelEntity* level = ShowLevel(c.rivals);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->IsAllReady());
    // The level must still end and stop the steering when there is nobody to tell.
    if (!c.withCallback) level->SetGameOverCallback(nullptr);
    // A copy, so the spawn indices of a case stay valid whatever the level does to its own list as
    // vehicles go.
    const std::vector<int> ids = level->PlayersIdList();
    level->StartGame();
    for (int id : ids) EXPECT_TRUE(Vehicle(id)->Steerable());

    for (int index : c.destroyed) {
      // With {1, 1} and two rivals, the second report concerns a rival already counted, so it must
      // not pass for the other rival's destruction and win the level.
      if (StandInVehicle* v = Vehicle(ids[index])) {
        v->OnPlayerDestroyed(false);
      } else {
        level->OnPlayerDestroyed(index == 0, ids[index]);  // a late report of a vehicle already gone
      }
    }
    EXPECT_EQ(level->IsGameOver(), c.result.has_value());
    if (c.withCallback && c.result) {
      // With {0, 1, 2} the player's loss decides the level first; the two rivals that follow must
      // neither turn it into a win nor call back again.
      ASSERT_EQ(results.size(), 1u) << "decided once";
      EXPECT_EQ(results[0], *c.result);
    } else {
      EXPECT_TRUE(results.empty());
    }
    // Vehicles that are still there lose their steering once the level is decided and keep it
    // otherwise.
    for (int id : level->PlayersIdList()) {
      if (StandInVehicle* v = Vehicle(id)) {
        EXPECT_EQ(v->Steerable(), !c.result.has_value()) << "vehicle " << id;
      }
    }
    // Clears the level and its vehicles so the next case, often with the same template, starts
    // from a fresh show.
    M().HideAllLoadedEntities();
    Step();
  }
}

TEST_F(LevelEntityTest, TheOutOfPlayVolumeDestroysARivalHidesALooseFragmentAndIgnoresScenery) {
  LevelEntity* level = ShowLevel(1);
  ASSERT_NE(level, nullptr);
  const std::vector<int> ids = level->PlayersIdList();
  level->StartGame();

  // A fragment falls off the map.
  game::EntityParmsPtr parms = game::NewEntityParms();
  parms->Set(EntityParmKey::StoneData, RowOf<game::StoneTable>(1));
  parms->Set(EntityParmKey::position, eng::Vec3(30, 0, 30));
  const int fragId = game::EntityExtension::ShowEntity<game::StoneFragEntity>(
      M(), "Frag_Gold", game::Const::EntityGroup::Item, std::move(parms));
  Step();
  ASSERT_TRUE(M().HasEntity(fragId));
  // Height -20 is the middle of the out-of-play volume, and (30, 30) lies well within its sides.
  LogicOf<game::StoneFragEntity>(fragId)->GetNode().SetPosition(eng::Vec3(30, -20, 30));
  Step(2);
  EXPECT_FALSE(M().HasEntity(fragId));
  EXPECT_FALSE(level->IsGameOver());

  // Scenery without a body is left alone.
  eng::Node* rock = Box("Rock", eng::Vec3(0, -20, 0));
  // The handler is called directly, so the check does not depend on the physics reporting a
  // contact for a box without a body.
  level->OnTriggerEnter(*rock->GetComponent<eng::BoxCollider>());
  EXPECT_FALSE(rock->IsDestroying());
  EXPECT_TRUE(rock->ActiveSelf());

  // The rival drives off the edge: destroyed, and with it the last rival.
  Vehicle(ids[1])->GetNode().SetPosition(eng::Vec3(10, -20, 0));
  // The steps let the physics notice the overlap and the level react. This was the only rival, so
  // its destruction must win the level.
  Step(2);
  EXPECT_FALSE(M().HasEntity(ids[1]));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0]);
}

// A level that can not show its player's vehicle can not be played: it is lost at once and never
// becomes ready, whether the rivals show or not. Left to run, the rivals would otherwise shoot each
// other and the last one standing would win the level for a player who never had a vehicle.
TEST_F(LevelEntityTest, ALevelWhosePlayerVehicleFailsToShowIsLostAndNeverReady) {
  struct Case {
    const char* what;
    bool rivalsShow;
  };
  // The case with the missing template comes first: the manager keeps what it has read of a
  // template, so once a vehicle had loaded, removing the file would no longer make a show fail.
  for (const Case& c :
       {Case{"no vehicle shows: the template is missing", false}, Case{"only the player's vehicle fails", true}}) {
    SCOPED_TRACE(c.what);
    results.clear();
    if (c.rivalsShow) {
      assets.WriteEntity("Vehicle", kVehicle);
    } else {
      std::filesystem::remove(assets.Root() + "/Prefabs/Entity/Vehicle.prefab");
    }
    // Opened before the level is shown, so that errors logged during its very first frames are
    // captured.
    eng::LogCapture log;
    LevelEntity* level = ShowLevel(2, 0);
    ASSERT_NE(level, nullptr);
    const std::vector<int> ids = level->PlayersIdList();
    // Ids are handed out when the shows are requested, so all three are listed even if no vehicle
    // ever appears.
    ASSERT_EQ(ids.size(), 3u);
    if (c.rivalsShow) {
      // The player's show is cancelled and reported failed, as the manager reports a template it can not read.
      ASSERT_TRUE(M().IsLoadingEntity(ids[0]));
      M().HideEntity(ids[0]);
      auto* failure =
          fw::ShowEntityFailureEventArgs::Create(ids[0], "PlayerEntity", "Vehicle", "Player", "unreadable", {});
      // Fired immediately, so the level has handled the failure before any rival gets a further
      // step to load.
      game::GF::Event->FireNow(&M(), failure);
    }
    // Time for the rivals to show in the second case, and for their failures to come in during the
    // first; neither may make the level ready.
    Step(5);

    EXPECT_TRUE(level->IsGameOver());
    EXPECT_FALSE(level->IsAllReady()) << "there is nothing to start";
    EXPECT_EQ(results, std::vector<bool>{false}) << "lost, once";
    EXPECT_TRUE(log.Contains("the player's vehicle from template", eng::LogLevel::Error));
    EXPECT_TRUE(log.Contains("its vehicle could not be loaded", eng::LogLevel::Error))
        << "the player is told (here: no tips view, so the log names what it would say)";
    if (c.rivalsShow) {
      ASSERT_NE(Vehicle(ids[1]), nullptr);
      ASSERT_NE(Vehicle(ids[2]), nullptr);
      // One of the two rivals goes, leaving a single vehicle standing. The level is already lost,
      // so no second result may follow.
      Vehicle(ids[1])->OnPlayerDestroyed(false);
      EXPECT_EQ(results, std::vector<bool>{false}) << "the last rival left is no win";
    }
    M().HideAllLoadedEntities();
    Step();
  }
}

TEST_F(LevelEntityTest, EachShowClearsTheHeightMapToBlackOnceThenLetsItAccumulate) {
  LevelEntity* level = ShowLevel(0, 0);
  ASSERT_NE(level, nullptr);
  // The pointer stays usable after the level is hidden, because the pool keeps the level's nodes
  // and the second show uses them again.
  eng::Camera* map = level->GetNode().Find("Map/HeightCam")->GetComponent<eng::Camera>();
  EXPECT_EQ(map->BackgroundColor(), eng::Color::Black());
  EXPECT_EQ(map->ClearFlags(), eng::CameraClearFlags::Nothing) << "after the frame that drew it black";

  // The pooled level shown again: a fresh picture, fresh lists and flags.
  level->OnPlayerDestroyed(true, level->PlayersIdList()[0]);
  // The level is ended on purpose, so that the second show has a game-over flag to reset.
  ASSERT_TRUE(level->IsGameOver());
  M().HideAllLoadedEntities();
  Step();
  // Puts back the template's setting by hand, so that finding Nothing after the second show proves
  // that this show went through its own clearing.
  map->SetClearFlags(eng::CameraClearFlags::Depth);
  LevelEntity* again = ShowLevel(0);
  // The same layout gives the same template name, so the pool must return the same object;
  // otherwise the checks below would only test a new one.
  ASSERT_EQ(again, level);
  EXPECT_FALSE(again->IsGameOver());
  EXPECT_TRUE(again->IsAllReady());
  EXPECT_EQ(again->PlayersIdList().size(), 1u);
  EXPECT_EQ(map->ClearFlags(), eng::CameraClearFlags::Nothing);
}

TEST_F(LevelEntityTest, SpinBladesStandAtTheirPointsGoWithTheLevelAndAreNoVehicles) {
  LevelEntity* level = ShowLevel(1, 5, 2);
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->IsAllReady());
  EXPECT_EQ(level->PlayersIdList().size(), 2u) << "the player and the rival, no blade";
  // An empty list means that both blades have finished loading, so the search below can not miss a
  // late one.
  EXPECT_TRUE(level->BladeLoadList().empty());
  std::vector<int> bladeIds;
  for (fw::Entity* child : M().GetChildEntities(*M().GetEntity(levelId))) {
    // The level's children may include other entities, such as vehicles; only those with blade
    // logic are counted.
    if (!dynamic_cast<game::SpinBladeEntity*>(child->Logic())) continue;
    bladeIds.push_back(child->Id());
    const eng::Vec3 at = child->GetNode().Position();
    EXPECT_FLOAT_EQ(at.x, -6.0f);
    // Undoes z = 4i with rounding: z = 4 gives 1.5, cut to 1, and z = 0 gives 0.5, cut to 0. The
    // next check then rejects a blade that stands between two points.
    const int index = static_cast<int>(at.z / 4.0f + 0.5f);
    EXPECT_FLOAT_EQ(at.z, 4.0f * static_cast<float>(index));
    // The blades have been turning since they showed, from the yaw of their point.
    EXPECT_GT(child->GetNode().EulerAngles().y, 30.0f * static_cast<float>(index));
  }
  ASSERT_EQ(bladeIds.size(), 2u) << "both blades, attached to the level";

  level->OnGameOver(true);
  game::EntityExtension::HideEntitySafe(M(), levelId);
  Step();
  // Only the level was hidden, so the blades must have gone because they are attached to it.
  for (int id : bladeIds) EXPECT_FALSE(M().HasEntity(id)) << "hidden with the level";

  ShowLevel(1, 5, 2);
  int shownAgain = 0;
  // ShowLevel has stored the new level's id in levelId, so this looks at the children of the
  // second show.
  for (fw::Entity* child : M().GetChildEntities(*M().GetEntity(levelId))) {
    if (dynamic_cast<game::SpinBladeEntity*>(child->Logic())) ++shownAgain;
  }
  EXPECT_EQ(shownAgain, 2) << "a new show places them again";
}

}  // namespace
