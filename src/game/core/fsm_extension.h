// Reads the procedure that the procedure state machine is running.
#pragma once

namespace fw {
class FsmManager;
class ProcedureBase;
}  // namespace fw

namespace game {

struct FsmExtension {
  // Nothing while the machine has no current state (or does not exist).
  static fw::ProcedureBase* GetCurrentProcedure(const fw::FsmManager& fsm);
};

}  // namespace game
