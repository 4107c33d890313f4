// A world with the entity services, the game's components and logics, the project's layers and
// collision matrix, small data tables and a small vehicle template of the node layout the vehicle
// needs (two skins, a gun, an ore fragment, a level with spawn points), and GF pointed at it all.
// Bodies ignore gravity in these templates, so a vehicle or a fragment stays where a test puts it.
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "build_settings.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/registry/engine_component_types.h"
#include "engine/registry/project_settings.h"
#include "engine/ui/text_mesh.h"
#include "framework/config/config_manager.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/entity/entity_test_support.h"
#include "framework/setting/setting_manager.h"
#include "game/core/gf.h"
#include "game/data/level_table.h"
#include "game/data/player_table.h"
#include "game/data/stone_table.h"
#include "game/data/upgrade_table.h"
#include "game/data/weapon_table.h"
#include "game/entities/entity_extension.h"
#include "game/entities/player_data.h"
#include "game/procedures/game_registration.h"
#include "game/progress/user_data_changed_event_args.h"
#include "game/progress/user_data_component.h"
#include "game/vehicles/player_entity.h"
#include "game/world/level_entity.h"
#include "game/world/stone_frag_entity.h"

namespace vehicle_test {

// Upgrade levels: 1 and 2 wear Skin_A, 3 wears Skin_B, 4 names a vehicle model that does not exist.
// Row 2 grinds with PowerRatio 0.8, the others with 1.2.
inline const char* kUpgradeTable =
    "\t1\tstart\t1\t0.2\t0.2\t1.0\t0.8\t1.2\t5.0\t0\n"
    "\t2\tweak drum\t1\t0.2\t0.2\t1.0\t0.8\t0.8\t5.0\t40\n"
    "\t3\tsecond body\t2\t0.3\t0.25\t0.9\t0.7\t1.2\t6.0\t60\n"
    "\t4\tno such model\t9\t0.3\t0.25\t0.9\t0.7\t1.2\t6.0\t80\n";
// The ids are what the third column of kUpgradeTable points at: 1 for levels 1 and 2, 2 for level
// 3, while the 9 of level 4 finds no row here. The skin names have to match the nodes under Skins
// in kVehicle.
inline const char* kPlayerTable =
    "\t1\tsmall\tSkin_A\t1\n"
    "\t2\tbig\tSkin_B\t1\n";
// The constructor writes a template for TestGun only; TestBullet and TestHit have none, so a test
// that needs a shot to appear must write them first.
inline const char* kWeaponTable = "\t1\tgun\tTestGun\tTankEntity\tTestBullet\tTestHit\t10\tshot.wav\thit.wav\t0.5\n";
// Hardness, reward: 1 soft (0.75, 1), 2 ten (0.5, 10), 3 five (1.5, 5).
inline const char* kStoneTable =
    "\t1\tsoft\tStone_T\tFrag_T\t0.75\t1\t0.25\t4\n"
    "\t2\tten\tStone_T\tFrag_T\t0.5\t10\t0.25\t4\n"
    "\t3\tfive\tStone_T\tFrag_T\t1.5\t5\t0.25\t4\n";
inline const char* kLevelTable = "\t1\t\tmap\tTestLevel\t60\t10\n";
inline const char* kConfig =
    "\tDEFAULT_COINS\t\t0\n\tEmissionRedSpeed\t\t1\n\tSparkCount\t\t50\n\tSellCountGroup\t\t10\n"
    "\tSellInterval\t\t0.1\n\tCollectFragInterval\t\t0.2\n\tCollectFragCountMax\t\t8\n"
    "\tGrindEmissionTrigger\t\t2.0\n\tDropFragRatio\t\t0.5\n";

// Skin_A's "Body" glows faintly of its own, so that a hit's flash can be seen to return to it.
// The drum's working width comes from the skin's "Brush" sprite: Skin_A's is 0.6 x 1.4 at (0, 0.2, 1.2).
inline const char* kVehicle = R"({ "name": "Vehicle",
  "components": [
    { "type": "RigidBody", "useGravity": false, "constraints": ["FreezeRotationX", "FreezeRotationZ"] },
    { "type": "CapsuleCollider", "radius": 0.4, "height": 1.5, "direction": "Z" },
    { "type": "PlayerEntity" } ],
  "children": [
    { "name": "LayerCenter", "position": [0, 0.8, -0.4], "children": [ { "name": "WeaponPoint" } ] },
    { "name": "StoneCracker", "components": [ { "type": "CapsuleCollider", "isTrigger": true, "direction": "X" } ],
      "children": [ { "name": "Brush", "components": [ { "type": "SpriteRenderer" } ] } ] },
    { "name": "SeekViewSensor", "components": [ { "type": "TriggerSensor", "detectionMask": ["Player"] } ],
      "children": [ { "name": "Cone", "components": [ { "type": "SpriteRenderer" } ] } ] },
    { "name": "PlayerLvUI", "children": [
      { "name": "FrameSp", "components": [ { "type": "SpriteRenderer" } ] },
      { "name": "Level", "components": [ { "type": "TextMesh", "text": "lv" } ] } ] },
    { "name": "Trails", "children": [ { "name": "SparkFX", "components": [ { "type": "ParticleSystem" } ],
      "children": [ { "name": "More", "components": [ { "type": "ParticleSystem" } ] } ] } ] },
    { "name": "Carriage", "children": [ { "name": "WheelBL" }, { "name": "WheelBR" } ] },
    { "name": "Skins", "children": [
      { "name": "Skin_A", "components": [
          { "type": "CapsuleCollider", "center": [0, 0.5, 0], "radius": 0.5, "height": 2, "direction": "Z" } ],
        "children": [
          { "name": "Shovel", "components": [ { "type": "MeshRenderer", "mesh": "box",
              "materials": [ { "emission": "#000000" }, { "emission": "#000000" } ] } ] },
          { "name": "Body", "components": [ { "type": "MeshRenderer", "mesh": "box",
              "materials": [ { "emission": "#203040" } ] } ] },
          { "name": "Wheels", "children": [ { "name": "WheelFL" }, { "name": "WheelFR" } ] },
          { "name": "Brush", "position": [0, 0.2, 1.2], "components": [ { "type": "SpriteRenderer", "size": [0.6, 1.4] } ] } ] },
      { "name": "Skin_B", "active": false, "components": [
          { "type": "CapsuleCollider", "center": [0.2, 0.6, 0.1], "radius": 0.7, "height": 3, "direction": "Z" } ],
        "children": [
          { "name": "Shovel", "components": [ { "type": "MeshRenderer", "mesh": "box", "materials": [ {} ] } ] },
          { "name": "Wheels", "children": [ { "name": "WheelFL" } ] },
          { "name": "Brush", "position": [0, 0.2, 1.6], "components": [ { "type": "SpriteRenderer", "size": [1.0, 2.0] } ] } ] } ] } ] })";

inline const char* kGun = R"({ "name": "Gun", "children": [
  { "name": "Shooter", "tag": "Shooter", "children": [ { "name": "Muzzle", "tag": "FirePoint" } ] } ] })";
// All three rows of kStoneTable name this one template, so fragments of different kinds differ
// only by the row passed as StoneData. The Frag layer lets the collision matrix applied in the
// constructor decide what they touch.
inline const char* kFrag = R"({ "name": "Frag", "layer": "Frag", "components": [
  { "type": "RigidBody", "useGravity": false }, { "type": "BoxCollider" } ] })";
inline const char* kMoneyText = R"({ "name": "MoneyText", "components": [ { "type": "TextMesh" } ] })";
inline const char* kEffect = R"({ "name": "Effect" })";

struct DestroyReport {
  bool isLocalPlayer;
  int entityId;
};

// The sender is kept as a bare address, good for comparing but not for dereferencing. A value of
// -1 also stands for an event whose value was not an int.
struct Change {
  game::UserDataType type;
  const void* sender;
  int value;
};

class VehicleTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  VehicleTest() {
    // A function-local static is initialised once per process, so the registration runs for the
    // first test only; the registries it fills are reached through static calls and outlast the
    // fixture.
    static const bool registered = [] {
      game::RegisterGameComponents(fw::EntityComponent::Registry(), {});
      game::RegisterGameFactories();
      return true;
    }();
    (void)registered;
    // The project's own settings file is read, not a test copy, so a change to its layers reaches
    // these tests. ASSERT macros cannot be used in a constructor, hence the expectation followed
    // by a check of the optional before it is dereferenced.
    settingsFile_ =
        eng::ProjectSettings::LoadFile(std::string(build_settings::kSourceDir) + "/assets/ProjectSettings.json");
    EXPECT_TRUE(settingsFile_.has_value());
    if (settingsFile_) settingsFile_->ApplyCollisionMatrix(eng::PhysicsWorld::Of(env.world));

    assets.WriteEntity("Vehicle", kVehicle);
    assets.WriteEntity("TestGun", kGun);
    assets.WriteEntity("Frag_T", kFrag);
    assets.WriteEntity("Effect/MoneyText", kMoneyText);
    assets.WriteEntity("Effect/DeathExplosionFX", kEffect);
    assets.WriteEntity("Effect/WeaponUpgrade", kEffect);

    Parse<game::UpgradeTable>(kUpgradeTable);
    Parse<game::PlayerTable>(kPlayerTable);
    Parse<game::WeaponTable>(kWeaponTable);
    Parse<game::StoneTable>(kStoneTable);
    Parse<game::LevelTable>(kLevelTable);
    std::string error;
    EXPECT_TRUE(config.ParseData(kConfig, error)) << error;

    // GF is given the addresses of members of this object. The bus, tables and config are set
    // before the UserData component is created, so anything it looks up through GF while starting
    // is there.
    game::GF::Entity = &env.Entities();
    game::GF::Event = &env.events->manager;
    game::GF::DataTable = &tables;
    game::GF::Config = &config;
    game::GF::Setting = &settings;
    game::GF::UserData = env.world.CreateNode("UserData")->AddComponent<game::UserDataComponent>();
    changeSubscription_ = game::GF::Event->Subscribe<game::UserDataChangedEventArgs>(
        [this](const void* sender, game::UserDataChangedEventArgs& e) {
          const int* value = std::any_cast<int>(&e.Value());
          changes.push_back({e.Type(), sender, value ? *value : -1});
        });
  }
  // The body runs before any member is destroyed, so the event manager inside env still exists
  // while the subscription is dropped and GF is reset.
  ~VehicleTest() override {
    changeSubscription_.Reset();
    game::GF::ResetRegistry();
  }

  // Creates the table for row type T and fills it; the lookups by GetDataTable in ShowFrag and
  // ShowLevel rely on it. A parse error fails the test with the parser's message but lets it run
  // on.
  template <typename T>
  void Parse(const char* text) {
    auto* table = tables.CreateDataTable<T>();
    std::string error;
    EXPECT_TRUE(tables.ParseData(*table, text, nullptr, error)) << error;
  }

  fw::EntityManager& M() { return env.Entities(); }

  // One frame of one physics step.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) env.world.Step(kStep);
  }
  // Adding 0.5 before the cast rounds to the nearest whole step, so a quotient that float division
  // leaves just below 50 still gives 50. 0.045 seconds is 2.25 steps and runs 2.
  void RunFor(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }
  float Now() const { return env.world.GetTime().GameTime(); }
  // Steps until the show of `id` has completed.
  bool WaitShown(int id) {
    // The entity is looked up before the first step, so one that is already shown costs no time.
    // After 20 steps, 0.4 s, the wait ends and the result is false, which the show helpers turn
    // into a null return.
    for (int i = 0; i < 20 && !M().HasEntity(id); ++i) Step();
    return M().HasEntity(id);
  }

  // Steps until every show in flight has completed.
  void Settle() {
    // The count is read again after every step, so loads started by an entity that has just shown
    // are waited for as well. The cap of 20 steps ends the wait without failing the test.
    for (int i = 0; i < 20 && M().LoadingEntityCount() > 0; ++i) Step();
  }

  // A spawn point on a node of its own, outside any level.
  game::PlayerData& SpawnPoint(bool isLocalPlayer, int weaponLv = 0, int playerLv = 1) {
    // The component lives on the new node. ShowVehicle passes its address on, so the node must
    // stay for as long as the vehicle may use the data.
    game::PlayerData* data = env.world.CreateNode("Spawn")->AddComponent<game::PlayerData>();
    data->isLocalPlayer = isLocalPlayer;
    data->weaponLv = weaponLv;
    data->playerLv = playerLv;
    data->stoneRandomInfo = {{1, 1}};
    // Has to follow the assignment above, since it prepares the list that is set at that moment.
    data->PrepareStoneRandomInfo();
    return *data;
  }

  // Shows a vehicle from `data` and waits until it and (unless `settle` is false) its starting cargo
  // have shown.
  game::PlayerEntity* ShowVehicle(game::PlayerData& data, const eng::Vec3& position = eng::Vec3(0.0f),
                                  const eng::Vec3& rotation = eng::Vec3(0.0f), bool settle = true) {
    auto parms = game::NewEntityParms();
    parms->Set(game::EntityParmKey::position, position);
    parms->Set(game::EntityParmKey::rotation, rotation);
    parms->Set(game::EntityParmKey::PlayerData, &data);
    parms->Set(game::EntityParmKey::OnPlayerDestroyed, game::PlayerDestroyedCallback([this](bool isLocal, int id) {
                 destroyed.push_back({isLocal, id});
               }));
    const int id = game::EntityExtension::ShowEntity(M(), "Vehicle", "PlayerEntity", game::Const::EntityGroup::Player,
                                                     std::move(parms));
    if (!WaitShown(id)) return nullptr;
    if (settle) Settle();
    return dynamic_cast<game::PlayerEntity*>(M().GetEntity(id)->Logic());
  }

  // A fragment of stone kind `stoneId`: waiting in a stone, or (loose) a free body at rest.
  game::StoneFragEntity* ShowFrag(int stoneId, const eng::Vec3& position, bool loose) {
    auto parms = game::NewEntityParms();
    parms->Set(game::EntityParmKey::position, position);
    parms->Set(game::EntityParmKey::localScale, eng::Vec3(0.25f));
    parms->Set(game::EntityParmKey::StoneData, tables.GetDataTable<game::StoneTable>()->GetDataRow(stoneId));
    const int id = game::EntityExtension::ShowEntity<game::StoneFragEntity>(
        M(), "Frag_T", game::Const::EntityGroup::Item, std::move(parms));
    if (!WaitShown(id)) return nullptr;
    auto* frag = dynamic_cast<game::StoneFragEntity*>(M().GetEntity(id)->Logic());
    if (loose) frag->ActiveFrag(eng::Vec3(0.0f));
    return frag;
  }

  // Collects fragments of these stone kinds, bottom first, straight into the carriage, and lets them
  // land in their slots.
  void Carry(game::PlayerEntity& vehicle, std::initializer_list<int> stoneIds) {
    for (int id : stoneIds) {
      game::StoneFragEntity* frag = ShowFrag(id, vehicle.GetNode().Position() + eng::Vec3(0.0f, 3.0f, 0.0f), false);
      // A fatal failure returns from Carry alone; the calling test goes on unless it checks for
      // it.
      ASSERT_NE(frag, nullptr);
      vehicle.CollectFrag(*frag);
    }
    RunFor(1.0f);
  }

  // Shows an empty level, so that LevelEntity::Instance() takes the player's vehicle shown next.
  game::LevelEntity* ShowLevel() {
    assets.WriteEntity("TestLevel", R"({ "name": "TestLevel" })");
    auto parms = game::NewEntityParms();
    parms->Set(game::EntityParmKey::LevelData, tables.GetDataTable<game::LevelTable>()->GetDataRow(1));
    const int id = game::EntityExtension::ShowEntity<game::LevelEntity>(
        M(), "TestLevel", game::Const::EntityGroup::Level, std::move(parms));
    if (!WaitShown(id)) return nullptr;
    return dynamic_cast<game::LevelEntity*>(M().GetEntity(id)->Logic());
  }

  // The template's label starts as lv, so that text coming back means the vehicle has not written
  // a level yet.
  std::string LevelText(game::PlayerEntity& vehicle) {
    auto* text = vehicle.GetNode().Find("PlayerLvUI/Level")->GetComponent<eng::TextMesh>();
    return text->GetText();
  }

  int Money() { return game::GF::UserData->MONEY(); }

  // Declared first because env is built from its root; members are destroyed in reverse order, so
  // this object outlives the world that loads from it.
  entity_test::TempAssets assets;
  entity_test::EntityWorld env{
      assets.Root(), entity_test::Groups({"Default", "Effect", "Player", "Item", "Level", "Bullet", "UnRecycle"})};
  fw::ConfigManager config{env.events->manager, env.resources->manager};
  fw::DataTableManager tables{env.events->manager, env.resources->manager};
  fw::SettingManager settings;
  std::vector<DestroyReport> destroyed;
  std::vector<Change> changes;

 private:
  std::optional<eng::ProjectSettings> settingsFile_;
  fw::EventSubscription changeSubscription_;
};

}  // namespace vehicle_test
