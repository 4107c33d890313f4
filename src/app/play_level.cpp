#include "app/play_level.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/app_host.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/entity/entity_manager.h"
#include "game/data/level_table.h"
#include "game/entities/entity_extension.h"
#include "game/shell/const.h"
#include "game/shell/fsm_extension.h"
#include "game/shell/gf.h"
#include "game/shell/menu_procedure.h"
#include "game/world/level_entity.h"

namespace app {

PlayLevel::PlayLevel(eng::AppHost& host, PlayLevelOptions options) : host_(host), options_(options) {}

bool PlayLevel::ShowLevel() {
  const auto* table = game::GF::DataTable ? game::GF::DataTable->GetDataTable<game::LevelTable>() : nullptr;
  const game::LevelTable* row = table ? table->GetDataRow(options_.level) : nullptr;
  if (!row) {
    eng::Log::Error("--play-level: the level table has no level {}.", options_.level);
    return false;
  }
  auto parms = game::NewEntityParms();
  (*parms)[std::string(game::EntityParmKey::position)] = eng::Vec3(0.0f);
  (*parms)[std::string(game::EntityParmKey::rotation)] = eng::Vec3(0.0f);
  (*parms)[std::string(game::EntityParmKey::localScale)] = eng::Vec3(1.0f);
  (*parms)[std::string(game::EntityParmKey::LevelData)] = row;
  levelEntityId_ = game::EntityExtension::ShowEntity(*game::GF::Entity, row->EnvPfbName(), "LevelEntity",
                                                     game::Const::EntityGroup::Level, parms);
  entityManager_ = game::GF::Entity;
  eng::Log::Info("--play-level: showing level {} ({}).", options_.level, row->EnvPfbName());
  return true;
}

void PlayLevel::BetweenFrames() {
  // A framework restart builds a new entity manager: start over from the menu.
  if (stage_ != Stage::WaitingForMenu && game::GF::Entity != entityManager_) stage_ = Stage::WaitingForMenu;
  switch (stage_) {
    case Stage::WaitingForMenu:
      if (game::GF::Fsm && game::GF::Entity &&
          dynamic_cast<game::MenuProcedure*>(game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm))) {
        stage_ = ShowLevel() ? Stage::Loading : Stage::Failed;
      }
      break;
    case Stage::Loading: {
      game::LevelEntity* level = game::LevelEntity::Instance();
      if (!game::GF::Entity->HasEntity(levelEntityId_) && !game::GF::Entity->IsLoadingEntity(levelEntityId_)) {
        eng::Log::Error("--play-level: level {} could not be shown.", options_.level);
        stage_ = Stage::Failed;
      } else if (level && level->Id() == levelEntityId_ && level->IsAllReady()) {
        level->StartGame();
        stage_ = Stage::Playing;
        eng::Log::Info("--play-level: level {} is playing.", options_.level);
      }
      break;
    }
    case Stage::Playing:
    case Stage::Failed:
      break;
  }
  if (options_.drive) host_.GetWorld().GetInput().SetKeyAxes(*options_.drive);
}

}  // namespace app
