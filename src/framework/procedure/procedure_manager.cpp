/*
 * Wraps the game's procedures into one state machine that the FsmManager owns, while this class
 * keeps a plain pointer to it. Initialize must succeed before StartProcedure can; until then the
 * queries answer null or zero.
 */
#include "framework/procedure/procedure_manager.h"

namespace fw {

bool ProcedureManager::Initialize(FsmManager& fsmManager, std::vector<std::unique_ptr<ProcedureBase>> procedures) {
  std::vector<std::unique_ptr<FsmState<ProcedureManager>>> states;
  states.reserve(procedures.size());
  for (auto& p : procedures) states.emplace_back(std::move(p));
  auto fsm = std::make_unique<ProcedureOwner>(kFsmName, *this, std::move(states));
  // The address is taken before ownership moves into the manager, and kept only once Add has
  // accepted the machine.
  ProcedureOwner* raw = fsm.get();
  if (!fsmManager.Add(std::move(fsm))) return false;
  fsm_ = raw;
  return true;
}

bool ProcedureManager::StartProcedure(ProcedureBase* entrance) {
  if (!fsm_) {
    eng::Log::Error("You must initialize procedure first.");
    return false;
  }
  return fsm_->Start(entrance);
}

ProcedureBase* ProcedureManager::CurrentProcedure() const {
  return fsm_ ? dynamic_cast<ProcedureBase*>(fsm_->CurrentState()) : nullptr;
}

}  // namespace fw
