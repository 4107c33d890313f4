// Clears what the previous phase left (sounds, entities, scenes, a changed game speed) and loads the
// scene named by the procedure data "NextScene". Once the game scene stands it starts the background
// music and goes on to the menu. A failed load restarts the whole framework.
#pragma once

#include <string>

#include "framework/event/event_subscription.h"
#include "framework/procedure/procedure_base.h"

namespace game {

class ChangeSceneProcedure : public fw::ProcedureBase {
 public:
  void OnEnter(fw::ProcedureOwner& procedureOwner) override;
  void OnUpdate(fw::ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) override;
  void OnLeave(fw::ProcedureOwner& procedureOwner, bool isShutdown) override;

 private:
  bool loadSceneOver = false;
  std::string nextScene;
  fw::EventSubscription loadSuccess_;
  fw::EventSubscription loadFailure_;
  fw::EventSubscription loadUpdate_;
};

}  // namespace game
