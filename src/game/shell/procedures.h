// The game's procedures: the phases the framework's procedure state machine runs, from launch
// through preloading and the scene change to the menu, the level and its game-over.
#pragma once

#include "game/shell/change_scene_procedure.h"
#include "game/shell/check_resource_procedure.h"
#include "game/shell/game_over_procedure.h"
#include "game/shell/game_procedure.h"
#include "game/shell/lunch_procedure.h"
#include "game/shell/menu_procedure.h"
#include "game/shell/preload_procedure.h"

namespace game {

// Gives the procedure component a factory for every procedure under its class name, which the start
// scene lists. Safe to call more than once.
void RegisterProcedures();

}  // namespace game
