// A world with the entity services, the game's entity groups, the project's layers, the world's
// components and logics, and test rows of the stone, level and camera view tables in GF::DataTable.
// Frames are fixed physics steps (0.02 s), so game time advances one step per frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/registry/engine_component_types.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/entity/entity_test_support.h"
#include "game/data/camera_view_table.h"
#include "game/data/level_table.h"
#include "game/data/stone_table.h"
#include "game/entities/entity_extension.h"
#include "game/entities/entity_logic_registration.h"
#include "game/shell/gf.h"
#include "game/world/world_registration.h"

namespace world_test {

// Id, remark, StonePfb, FragPfb, Hardness, FragReward, FragSize, FragCount.
inline const char* kStoneTable =
    "\t1\tgold\tStone_Gold\tFrag_Gold\t0.75\t1\t0.5\t10\n"
    "\t2\truby\tStone_Ruby\tFrag_Ruby\t0.4\t4\t0.35\t3\n"
    "\t3\tno fragment template\tStone_Lost\tFrag_Lost\t0.5\t1\t0.3\t2\n";
// Id, remark, FollowOffset, AimOffset.
inline const char* kCameraViewTable =
    "\t1\tplay\t0,8,-8\t0,1,0\n"
    "\t2\tfar\t0,10,-10\t0,1,0\n"
    "\t3\tnear\t0,10.5,-10.5\t0,1,0\n"
    "\t4\thigh\t0,20,-20\t0,1,0\n";
// Id, remark, MapTexName, EnvPfbName, LimitTime, ReduceAreaDuration.
inline const char* kLevelTable = "\t1\ttest level\tMap_Test\tLevelTest\t150\t20\n";

// A waiting fragment: a box with a kinematic body, as the fragment templates are.
inline const char* kFragTemplate = R"({"name": "Frag", "components": [
    {"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider", "isTrigger": true}]})";

class WorldTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  WorldTest() {
    for (auto [index, name] : {std::pair{8, "Player"},
                               {9, "SeekViewSensor"},
                               {10, "Grind"},
                               {11, "Frag"},
                               {12, "Stone"},
                               {13, "Brush"},
                               {14, "Ground"},
                               {15, "ShadowTexBG"},
                               {16, "ShadowCamera"}}) {
      eng::Layers::Define(index, name);
    }
    RegisterOnce();
    assets.WriteEntity("Frag_Gold", kFragTemplate);
    assets.WriteEntity("Frag_Ruby", kFragTemplate);

    Parse<game::StoneTable>(kStoneTable);
    Parse<game::CameraViewTable>(kCameraViewTable);
    Parse<game::LevelTable>(kLevelTable);
    game::GF::DataTable = &tables;
    game::GF::Entity = &M();
    game::GF::Event = &env.events->manager;
  }
  ~WorldTest() override {
    game::GF::ResetRegistry();
    eng::Layers::Reset();
  }

  // The registries are the process's own, shared by every test.
  static void RegisterOnce() {
    static const bool done = [] {
      eng::ComponentRegistry& components = fw::EntityComponent::Registry();
      eng::RegisterEngineComponents(components);
      game::RegisterWorldComponents(components);
      game::RegisterGenericEntityLogics(fw::EntityComponent::LogicRegistry());
      game::RegisterWorldLogics(fw::EntityComponent::LogicRegistry());
      return true;
    }();
    (void)done;
  }

  template <typename Row>
  void Parse(const char* text) {
    auto* table = tables.CreateDataTable<Row>();
    std::string error;
    ASSERT_TRUE(tables.ParseData(*table, text, nullptr, error)) << error;
  }
  template <typename Row>
  const Row* RowOf(int id) const {
    return tables.GetDataTable<Row>()->GetDataRow(id);
  }

  fw::EntityManager& M() { return env.Entities(); }
  template <typename T>
  T* LogicOf(int id) {
    fw::Entity* e = M().GetEntity(id);
    return e ? dynamic_cast<T*>(e->Logic()) : nullptr;
  }
  template <typename T>
  std::vector<T*> ShownLogics() {
    std::vector<T*> out;
    for (fw::Entity* e : M().GetAllLoadedEntities()) {
      if (auto* logic = dynamic_cast<T*>(e->Logic())) out.push_back(logic);
    }
    return out;
  }

  eng::World& W() { return env.world; }
  void Step(int frames = 1) { W().RunFrames(frames, kStep); }
  void RunFor(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }
  float GameTime() { return W().GetTime().GameTime(); }

  // A node with a unit box collider at `position`, on the Default layer.
  eng::Node* Box(const char* name, const eng::Vec3& position, eng::Node* parent = nullptr) {
    eng::Node* node = W().CreateNode(name, parent);
    node->SetPosition(position);
    node->AddComponent<eng::BoxCollider>();
    return node;
  }

  entity_test::TempAssets assets;
  entity_test::EntityWorld env{
      assets.Root(), entity_test::Groups({"Default", "Effect", "Player", "Item", "Level", "Bullet", "UnRecycle"})};
  fw::DataTableManager tables{env.events->manager, env.resources->manager};
};

}  // namespace world_test
