#include "game/core/fsm_extension.h"

#include "framework/fsm/fsm_manager.h"
#include "framework/procedure/procedure_manager.h"

namespace game {

fw::ProcedureBase* FsmExtension::GetCurrentProcedure(const fw::FsmManager& fsm) {
  fw::FsmBase* machine = fsm.Get(fw::ProcedureManager::kFsmName);
  if (!machine) return nullptr;
  return dynamic_cast<fw::ProcedureBase*>(machine->CurrentStateBase());
}

}  // namespace game
