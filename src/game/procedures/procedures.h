// The game's procedures: the phases the framework's procedure state machine runs, from launch
// through preloading and the scene change to the menu, the level and its game-over.
#pragma once

#include "game/procedures/change_scene_procedure.h"
#include "game/procedures/check_resource_procedure.h"
#include "game/procedures/game_over_procedure.h"
#include "game/procedures/game_procedure.h"
#include "game/procedures/lunch_procedure.h"
#include "game/procedures/menu_procedure.h"
#include "game/procedures/preload_procedure.h"

namespace game {

// Gives the procedure component a factory for every procedure under its class name, which the start
// scene lists. Safe to call more than once.
void RegisterProcedures();

}  // namespace game
