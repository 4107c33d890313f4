// A phase of the game: a state of the procedure state machine. `ProcedureOwner` is that machine;
// procedures hand values to later ones through its named data.
#pragma once

#include "framework/fsm/fsm.h"

namespace fw {

class ProcedureManager;
using ProcedureOwner = Fsm<ProcedureManager>;

class ProcedureBase : public FsmState<ProcedureManager> {};

}  // namespace fw
