/*
 * Casts the running procedure to a step interface, giving null when it does not implement that
 * step.
 */
#include "game/ui/level_flow_steps.h"

#include "framework/procedure/procedure_base.h"
#include "game/core/fsm_extension.h"
#include "game/core/gf.h"

namespace game {

template <typename Step>
Step* CurrentProcedureStep() {
  if (!GF::Fsm) return nullptr;
  return dynamic_cast<Step*>(FsmExtension::GetCurrentProcedure(*GF::Fsm));
}

// The template's body is visible only in this source file, so each further step type needs its own
// line here to link.
template BackHomeStep* CurrentProcedureStep<BackHomeStep>();
template NextLevelStep* CurrentProcedureStep<NextLevelStep>();

}  // namespace game
