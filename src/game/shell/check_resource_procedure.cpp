#include "game/shell/check_resource_procedure.h"

#include "engine/core/log.h"
#include "game/shell/preload_procedure.h"

namespace game {

void CheckResourceProcedure::OnUpdate(fw::ProcedureOwner& procedureOwner, float elapseSeconds,
                                      float realElapseSeconds) {
  ProcedureBase::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
  eng::Log::Info("CheckResource: no resource packs are used yet; the version check and the pack update are skipped.");
  ChangeState<PreloadProcedure>(procedureOwner);
}

}  // namespace game
