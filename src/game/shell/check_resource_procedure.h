// Makes the resource packs ready before the preload. The game reads its assets from files for now,
// so there is nothing to check: the procedure passes on to the preload on its first update.
#pragma once

#include "framework/procedure/procedure_base.h"

namespace game {

class CheckResourceProcedure : public fw::ProcedureBase {
 public:
  void OnUpdate(fw::ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace game
