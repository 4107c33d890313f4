// The values one procedure hands to a later one through the procedure machine's data.
#pragma once

#include <string>

#include "framework/fsm/fsm.h"

namespace game {

struct ProcedureData {
  // Set by the preload, read by the scene change: the scene to load.
  static constexpr fw::FsmDataKey<std::string> NextScene{"NextScene"};
  // Set by the menu, read by the game: the entity id of the level entity shown behind the menu.
  static constexpr fw::FsmDataKey<int> LevelId{"LevelId"};
  // Set by the game, read by the game-over procedure.
  static constexpr fw::FsmDataKey<bool> IsWin{"IsWin"};
};

}  // namespace game
