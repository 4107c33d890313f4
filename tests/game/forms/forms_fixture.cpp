/*
 * Starts the real game inside a test and steers it for the form tests. A context and a temporary
 * folder come first, then the start scene is instantiated and frames are stepped until the menu
 * procedure runs; a level can be shown on top of that. The framework's components, pools and
 * registry are shared by the whole process, so the destructor has to clear them before the next
 * test.
 */
#include "forms_fixture.h"

#include <fstream>
#include <sstream>

#include "engine/assets/component_registry.h"
#include "engine/assets/prefab.h"
#include "engine/assets/prefab_cache.h"
#include "engine/assets/prefab_instantiator.h"
#include "framework/base/game_entry.h"
#include "framework/components/scene_component.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/entity/entity_manager.h"
#include "framework/event/reference_pool.h"
#include "framework/localization/localization_manager.h"
#include "framework/procedure/procedure_base.h"
#include "game/core/fsm_extension.h"
#include "game/data/level_table.h"
#include "game/entities/entity_extension.h"
#include "game/entities/entity_parms.h"
#include "game/procedures/menu_procedure.h"
#include "game/vehicles/player_entity.h"
#include "game/world/level_entity.h"
#include "support/game_scene_setup.h"
#include "support/pump_until.h"

namespace forms_test {
std::string AssetsRoot() { return testing_support::GameAssetsRoot(); }

FormsFixture::FormsFixture() { folder = testing_support::StartGameContext(*world, "orerush_forms"); }

// The order matters: the components shut down while their world still exists, and the pool and the
// registry are cleared only after the world is gone.
FormsFixture::~FormsFixture() {
  fw::GameEntry::ShutdownComponents();
  world.reset();
  fw::ReferencePool::ClearAll();
  game::GF::ResetRegistry();
  fw::GameEntry::SetContext({});
  // With an error code the removal does not throw, which a destructor must not do.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

bool FormsFixture::StartGame(int width, int height) {
  world->GetScreen().SetSize(width, height);
  // Static, so the tests of one process share the prefabs already loaded.
  static eng::PrefabCache prefabs;
  std::shared_ptr<const eng::Prefab> scene = prefabs.Load(AssetsRoot() + "/Scene/Start.scene");
  if (!scene) return false;
  eng::PrefabInstantiator instantiator(testing_support::GameSceneRegistry(),
                                       prefabs.ResolverFor(AssetsRoot() + "/Prefabs"));
  if (!instantiator.Instantiate(*scene, *world)) return false;
  // The component comes with the start scene, so it can be set up only now, before the first frame
  // runs.
  if (auto* scenes = fw::GameEntry::GetComponent<fw::SceneComponent>()) {
    scenes->SetComponentRegistry(&testing_support::GameSceneRegistry());
    scenes->SetPrefabResolver(prefabs.ResolverFor(AssetsRoot() + "/Prefabs"));
  }
  const bool atMenu = testing_support::PumpUntil([&] {
    Frame();
    // GF::Fsm may still be null in early frames; the cast of a null procedure then fails and the
    // pumping goes on.
    fw::ProcedureBase* now = game::GF::Fsm ? game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm) : nullptr;
    return dynamic_cast<game::MenuProcedure*>(now) != nullptr;
  });
  Frame();
  return atMenu && game::GF::UI && game::GF::Localization && game::GF::DataTable;
}

game::PlayerEntity* FormsFixture::StartLevel(int id) {
  if (!StartGame()) return nullptr;
  const auto* levels = game::GF::DataTable->GetDataTable<game::LevelTable>();
  const game::LevelTable* row = levels ? levels->GetDataRow(id) : nullptr;
  if (!row || !game::GF::Entity) return nullptr;
  auto parms = game::NewEntityParms();
  parms->Set(game::EntityParmKey::position, eng::Vec3(0.0f));
  parms->Set(game::EntityParmKey::rotation, eng::Vec3(0.0f));
  parms->Set(game::EntityParmKey::localScale, eng::Vec3(1.0f));
  // Passes the table's own row by pointer, so the wait below can compare addresses.
  parms->Set(game::EntityParmKey::LevelData, row);
  game::EntityExtension::ShowEntity<game::LevelEntity>(*game::GF::Entity, row->EnvPfbName(),
                                                       game::Const::EntityGroup::Level, parms);
  // Comparing the row makes sure that the level found is the one asked for. The player is waited
  // for as well, because it is what gets returned.
  const bool ready = testing_support::PumpUntil([&] {
    Frame();
    game::LevelEntity* level = game::LevelEntity::Instance();
    return level && level->IsAllReady() && level->Player() && level->LevelData() == row;
  });
  return ready ? game::LevelEntity::Instance()->Player() : nullptr;
}

bool FormsFixture::DriveAWhile() {
  game::LevelEntity* level = game::LevelEntity::Instance();
  if (!level || !level->Player()) return false;
  level->StartGame();
  world->GetInput().SetKeyAxes(eng::Vec2(0.0f, 1.0f));
  bool moved = false;
  // One frame with the stick taken is enough: moved stays true once the direction has been longer
  // than 0.5.
  for (int i = 0; i < 10; ++i) {
    Frame();
    moved = moved || glm::length(level->Player()->MoveDir()) > 0.5f;
  }
  // Lets go and steps once more, so the vehicle has seen the released stick before the test goes
  // on.
  world->GetInput().SetKeyAxes(eng::Vec2(0.0f));
  Frame();
  return moved;
}

bool FormsFixture::UseDictionary(const std::string& language) {
  std::ifstream in(AssetsRoot() + "/Language/" + language + ".json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // A file that could not be opened is caught here, before the present texts are removed.
  if (!in || !game::GF::Localization) return false;
  game::GF::Localization->RemoveAllRawStrings();
  std::string error;
  return game::GF::Localization->ParseData(text.str(), nullptr, error);
}

void FormsFixture::BackFrame() {
  world->GetInput().PressBack();
  Frame();
  world->GetInput().BeginFrame();
}

// Warnings and errors logged so far, one per line, for the message of a failed check; empty when
// there were none.
std::string FormsFixture::Complaints() const {
  std::string out;
  for (const eng::LogCapture::Entry& e : log->Entries()) {
    if (e.level >= eng::LogLevel::Warning) out += e.text + "\n";
  }
  return out;
}

}  // namespace forms_test
