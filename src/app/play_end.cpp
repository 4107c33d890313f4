/*
 * Polls the game's globals and turns the current procedure into a small state machine: no play
 * yet, playing, over. Seeing the game procedure opens a play and notes its start time and level;
 * seeing the game-over procedure closes it and takes the result. Describe formats just what the
 * last poll stored, so it touches no game object.
 */
#include "app/play_end.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "framework/base/base_component.h"
#include "game/core/fsm_extension.h"
#include "game/core/gf.h"
#include "game/procedures/game_over_procedure.h"
#include "game/procedures/game_procedure.h"
#include "game/progress/user_data_component.h"
#include "game/vehicles/player_entity.h"
#include "game/world/level_entity.h"

namespace app {

void PlayEnd::BetweenFrames() {
  if (!game::GF::Fsm || !game::GF::Instance) return;
  // A different framework object means the game restarted, so an open play is dropped without
  // counting in ended_.
  if (game::GF::Fsm != framework_) {
    framework_ = game::GF::Fsm;
    stage_ = Stage::Before;
  }
  const double now = game::GF::Instance->GetWorld().GetTime().GameTime();
  if (game::GF::UserData) money_ = game::GF::UserData->MONEY();
  fw::ProcedureBase* current = game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm);
  if (dynamic_cast<game::GameProcedure*>(current)) {
    if (stage_ != Stage::Playing) {
      stage_ = Stage::Playing;
      started_ = now;
      level_ = game::GF::UserData ? game::GF::UserData->GAME_LEVEL() : 0;
    }
    seconds_ = now - started_;
    const game::LevelEntity* level = game::LevelEntity::Instance();
    const game::PlayerEntity* player = level ? level->Player() : nullptr;
    // A destroyed vehicle is gone with its ore.
    ore_ = player ? player->Hp() : 0;
  } else if (auto* over = dynamic_cast<game::GameOverProcedure*>(current)) {
    // Only an open play can end: later polls of the same game over find stage_ already Over, so
    // ended_ goes up once and the time stays fixed.
    if (stage_ == Stage::Playing) {
      stage_ = Stage::Over;
      won_ = over->IsWin();
      seconds_ = now - started_;
      ++ended_;
    }
  }
}

std::string PlayEnd::Describe() const {
  switch (stage_) {
    case Stage::Before:
      return fmt::format("no level played, money {}", money_);
    case Stage::Playing:
      return fmt::format("level {} playing for {:.3f} s, money {}, ore {}", level_, seconds_, money_, ore_);
    case Stage::Over:
      break;
  }
  return fmt::format("level {} {} in {:.3f} s, money {}, ore {}", level_, won_ ? "won" : "lost", seconds_, money_,
                     ore_);
}

}  // namespace app
