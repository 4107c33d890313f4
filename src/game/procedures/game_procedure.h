// The level phase: the HUD opens over the level shown on the menu, the camera follows the player and,
// once the HUD stands, every vehicle steers. Whenever another form covers the HUD the game is paused.
// The level's game-over report leads to the game-over phase; the settings dialog's home button back to
// the menu without a result. A HUD that does not open is retried from the tips view, then the game
// starts over on its packaged data.
#pragma once

#include "engine/core/ref.h"
#include "framework/event/event_subscription.h"
#include "framework/procedure/procedure_base.h"
#include "game/procedures/form_recovery.h"
#include "game/ui/level_flow_steps.h"

namespace fw {
class UIFormLogic;
}

namespace game {

class LevelEntity;

class GameProcedure : public fw::ProcedureBase, public BackHomeStep {
 public:
  void OnInit(fw::ProcedureOwner& procedureOwner) override;
  void OnEnter(fw::ProcedureOwner& procedureOwner) override;
  void OnLeave(fw::ProcedureOwner& procedureOwner, bool isShutdown) override;

  LevelEntity* Level() const { return level_.Get(); }
  fw::UIFormLogic* GameUI() const { return gameUI_.Get(); }

  void BackHome() override;
  void OnGameOver(bool isWin);

 private:
  void OpenGameUI();
  void CheckPause();

  fw::ProcedureOwner* procedure = nullptr;
  eng::Ref<LevelEntity> level_;
  eng::Ref<fw::UIFormLogic> gameUI_;
  int gameUIId_ = -1;
  FormRecovery hudRecovery_{"The level's screen could not be opened."};
  fw::EventSubscription openUIFormSuccess_;
  fw::EventSubscription openUIFormFailure_;
  fw::EventSubscription closeUIFormComplete_;
};

}  // namespace game
