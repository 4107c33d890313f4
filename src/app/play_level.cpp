/*
 * Steps a stage machine from between frames until one chosen level is being played. It stores the
 * level number while the change-scene procedure is current, then waits for the menu's level entity
 * and calls EnterGame on the menu. Playing and Failed lead no further until the framework object
 * changes.
 */
#include "app/play_level.h"

#include "engine/core/log.h"
#include "engine/platform/app_host.h"
#include "framework/entity/entity_manager.h"
#include "game/core/fsm_extension.h"
#include "game/core/gf.h"
#include "game/procedures/change_scene_procedure.h"
#include "game/procedures/menu_procedure.h"
#include "game/progress/user_data_component.h"
#include "game/world/level_entity.h"

namespace app {

PlayLevel::PlayLevel(eng::AppHost& host, PlayLevelOptions options) : host_(host), options_(options) {}

void PlayLevel::BetweenFrames() {
  // Ahead of the null check and the stages, so the axes are set on every call, in Failed too.
  if (options_.drive) host_.GetWorld().GetInput().SetKeyAxes(*options_.drive);
  if (!game::GF::Fsm) return;
  if (game::GF::Fsm != framework_) {
    framework_ = game::GF::Fsm;
    stage_ = Stage::SettingLevel;
  }
  fw::ProcedureBase* current = game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm);
  switch (stage_) {
    case Stage::SettingLevel:
      // After the preload's daily reset and before the menu picks its level.
      if (dynamic_cast<game::ChangeSceneProcedure*>(current) && game::GF::UserData) {
        game::GF::UserData->SetGAME_LEVEL(options_.level);
        eng::Log::Info("--play-level: the game level is {}.", options_.level);
        stage_ = Stage::WaitingForLevel;
      }
      break;
    case Stage::WaitingForLevel: {
      auto* menu = dynamic_cast<game::MenuProcedure*>(current);
      if (!menu) break;
      // A null entity alone may mean it is still loading. It counts as failed only when the
      // manager neither loads nor holds that id.
      game::LevelEntity* level = menu->LvEntity();
      if (level && level->IsAllReady()) {
        menu->EnterGame();
        stage_ = Stage::Playing;
        eng::Log::Info("--play-level: level {} is starting.", options_.level);
      } else if (!level && game::GF::Entity && !game::GF::Entity->IsLoadingEntity(menu->LevelEntityId()) &&
                 !game::GF::Entity->HasEntity(menu->LevelEntityId())) {
        eng::Log::Error("--play-level: level {} could not be shown.", options_.level);
        stage_ = Stage::Failed;
      }
      break;
    }
    case Stage::Playing:
    case Stage::Failed:
      break;
  }
}

}  // namespace app
