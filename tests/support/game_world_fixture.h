// What the fixtures of the game's world and weapons share: a world with the entity services and the
// game's entity groups, the project's first layers, the engine's components and the generic entity
// logics, data tables in GF::DataTable, and GF's entity manager and event bus pointed at it all.
// A fixture adds its own layers, registrations, tables and templates. Frames are fixed physics steps
// (0.02 s), so game time advances one step per frame. Header-only: it is for programs that link the game.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/registry/engine_component_types.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/entity/entity_test_support.h"
#include "game/core/gf.h"
#include "game/entities/entity_logic_registration.h"
#include "support/entity_logics.h"

namespace testing_support {

class GameWorldTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  GameWorldTest() {
    for (auto [index, name] :
         {std::pair{8, "Player"}, {9, "SeekViewSensor"}, {10, "Grind"}, {11, "Frag"}, {12, "Stone"}, {13, "Brush"}}) {
      eng::Layers::Define(index, name);
    }
    // The registries are the process's own, shared by every test.
    static const bool registered = [] {
      eng::RegisterEngineComponents(fw::EntityComponent::Registry());
      game::RegisterGenericEntityLogics(fw::EntityComponent::LogicRegistry());
      return true;
    }();
    (void)registered;
    game::GF::DataTable = &tables;
    game::GF::Entity = &M();
    game::GF::Event = &env.events->manager;
  }
  ~GameWorldTest() override {
    game::GF::ResetRegistry();
    eng::Layers::Reset();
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
  eng::World& W() { return env.world; }
  void Step(int frames = 1) { W().RunFrames(frames, kStep); }
  template <typename T>
  T* LogicOf(int id) {
    fw::Entity* e = M().GetEntity(id);
    return e ? dynamic_cast<T*>(e->Logic()) : nullptr;
  }
  template <typename T>
  std::vector<T*> Shown() {
    return ShownLogics<T>(M());
  }

  entity_test::TempAssets assets;
  entity_test::EntityWorld env{
      assets.Root(), entity_test::Groups({"Default", "Effect", "Player", "Item", "Level", "Bullet", "UnRecycle"})};
  fw::DataTableManager tables{env.events->manager, env.resources->manager};
};

}  // namespace testing_support
