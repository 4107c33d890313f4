/*
 * Registers the game's procedure classes with the framework's procedure component under their
 * class names. The work sits in the initializer of a function-local static, so it runs on the
 * first call and later calls pass over it.
 */
#include "game/procedures/procedures.h"

#include "framework/components/procedure_component.h"

namespace game {

void RegisterProcedures() {
  // The factories are process-wide, while a restart of the framework registers the game again.
  static const bool registered = [] {
    bool ok = fw::ProcedureComponent::RegisterProcedure<LunchProcedure>("LunchProcedure");
    // The call stands left of && so that an earlier failure can not skip it: each procedure is
    // tried, and ok ends up true only if all succeeded.
    ok = fw::ProcedureComponent::RegisterProcedure<CheckResourceProcedure>("CheckResourceProcedure") && ok;
    ok = fw::ProcedureComponent::RegisterProcedure<PreloadProcedure>("PreloadProcedure") && ok;
    ok = fw::ProcedureComponent::RegisterProcedure<ChangeSceneProcedure>("ChangeSceneProcedure") && ok;
    ok = fw::ProcedureComponent::RegisterProcedure<MenuProcedure>("MenuProcedure") && ok;
    ok = fw::ProcedureComponent::RegisterProcedure<GameProcedure>("GameProcedure") && ok;
    ok = fw::ProcedureComponent::RegisterProcedure<GameOverProcedure>("GameOverProcedure") && ok;
    return ok;
  }();
  (void)registered;
}

}  // namespace game
