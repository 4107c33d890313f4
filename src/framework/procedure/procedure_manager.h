// Owns the procedure state machine: built once from the game's procedures, started at the entrance
// procedure, updated every frame, shut down with the framework.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/fsm/fsm_manager.h"
#include "framework/procedure/procedure_base.h"

namespace fw {

class ProcedureManager {
 public:
  static constexpr const char* kFsmName = "Procedure";

  // Builds the machine inside `fsmManager`, calling OnInit of every procedure; false if it exists.
  bool Initialize(FsmManager& fsmManager, std::vector<std::unique_ptr<ProcedureBase>> procedures);
  bool StartProcedure(ProcedureBase* entrance);
  template <typename T>
  bool StartProcedure() {
    return fsm_ && fsm_->Start<T>();
  }
  // Every procedure of the machine whose class is T, or null.
  template <typename T>
  T* GetProcedure() const {
    return fsm_ ? fsm_->GetState<T>() : nullptr;
  }
  ProcedureBase* CurrentProcedure() const;
  float CurrentProcedureTime() const { return fsm_ ? fsm_->CurrentStateTime() : 0.0f; }
  ProcedureOwner* Fsm() const { return fsm_; }

 private:
  ProcedureOwner* fsm_ = nullptr;
};

}  // namespace fw
