// The game-over phase: the level's result goes to analytics, a win raises the stored game level, the
// level's new-level flag is cleared, and 2 s of game time later the game-over form opens over the
// level. Its claim and retry buttons lead back to the menu (NextLevel). A form that does not open is
// logged and retried from the tips view; when the retry fails too, the game starts over on its
// packaged data (the result is already stored).
#pragma once

#include "framework/event/event_subscription.h"
#include "framework/procedure/procedure_base.h"
#include "game/procedures/form_recovery.h"
#include "game/ui/level_flow_steps.h"

namespace game {

class GameOverProcedure : public fw::ProcedureBase, public NextLevelStep {
 public:
  static constexpr float kOpenFormDelay = 2.0f;

  void OnInit(fw::ProcedureOwner& procedureOwner) override;
  void OnEnter(fw::ProcedureOwner& procedureOwner) override;
  void OnUpdate(fw::ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) override;
  void OnLeave(fw::ProcedureOwner& procedureOwner, bool isShutdown) override;

  bool IsWin() const { return isWin; }
  int GameOverViewId() const { return gameOverViewId_; }
  void NextLevel() override;

 private:
  void OpenGameOverForm();
  void RetryGameOverForm();

  fw::ProcedureOwner* procedure = nullptr;
  bool isWin = false;
  float untilForm_ = 0.0f;  // game seconds until the form opens; below 0 once it has been asked for
  int gameOverViewId_ = -1;
  FormRecovery formRecovery_{"The result could not be shown."};
  fw::EventSubscription openUIFormFailure_;
};

}  // namespace game
