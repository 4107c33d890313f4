#include "game/shell/menu_procedure.h"

#include "engine/core/log.h"
#include "game/shell/gf.h"
#include "game/ui/builtin_view_component.h"

namespace game {

void MenuProcedure::OnEnter(fw::ProcedureOwner& procedureOwner) {
  ProcedureBase::OnEnter(procedureOwner);
  eng::Log::Info("Menu");
  // The level flow (level entity, menu form, the tap that starts a level) hooks in here; until the
  // level is shown behind the menu, the splash goes as soon as the menu is reached.
  if (!GF::BuiltinView) {
    eng::Log::Warning("Menu: there is no built-in view component to hide the splash.");
    return;
  }
  GF::BuiltinView->HideSplash(0.2f);
}

}  // namespace game
