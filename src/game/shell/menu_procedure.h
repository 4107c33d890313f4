// The menu phase. For now it only takes the splash away once start-up has reached it.
#pragma once

#include "framework/procedure/procedure_base.h"

namespace game {

class MenuProcedure : public fw::ProcedureBase {
 public:
  void OnEnter(fw::ProcedureOwner& procedureOwner) override;
};

}  // namespace game
