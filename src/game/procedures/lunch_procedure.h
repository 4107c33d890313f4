// The entrance of the game: applies the stored settings, then goes on to the resource check, or
// straight to the preload when the assets are read from the source tree.
#pragma once

#include "framework/procedure/procedure_base.h"

namespace game {

class LunchProcedure : public fw::ProcedureBase {
 public:
  void OnEnter(fw::ProcedureOwner& procedureOwner) override;

 private:
  static void InitSettings();
};

}  // namespace game
