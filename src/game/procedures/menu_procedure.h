// The menu phase: the current level stands behind the menu form, and a tap on the open map (not on a
// button, not under a dialog), or the submit key (a gamepad's A, Enter) while no button has the focus, starts it
// once all its vehicles are in place. A menu form or a level that does not open is logged and told to
// the player through the tips view, which offers Retry and then a start over on the packaged data; a
// level id without a table row offers the start over at once. Until then the tap never starts a game.
#pragma once

#include "engine/core/ref.h"
#include "framework/event/event_subscription.h"
#include "framework/procedure/procedure_base.h"
#include "game/procedures/form_recovery.h"

namespace fw {
class UIFormLogic;
}

namespace game {

class LevelEntity;

class MenuProcedure : public fw::ProcedureBase {
 public:
  void OnInit(fw::ProcedureOwner& procedureOwner) override;
  void OnEnter(fw::ProcedureOwner& procedureOwner) override;
  void OnUpdate(fw::ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) override;
  void OnLeave(fw::ProcedureOwner& procedureOwner, bool isShutdown) override;

  int MenuViewId() const { return menuViewId; }
  int LevelEntityId() const { return levelEntityId; }
  LevelEntity* LvEntity() const { return lvEntity.Get(); }
  fw::UIFormLogic* MenuUIForm() const { return menuUIForm.Get(); }
  // Every condition of the start but the tap itself: the form open and on top, the level shown and ready.
  bool IsWaitingForTap() const;
  // Hands the shown level to the game phase ("LevelId") and changes to it: what the tap does, and the
  // launcher's --play-level without one. Nothing unless this is the current procedure.
  void EnterGame();

 private:
  void OpenMenuForm();
  void ShowLevel();
  bool IsCurrent() const { return procedure && procedure->CurrentState() == this; }

  fw::ProcedureOwner* procedure = nullptr;
  int menuViewId = -1;
  int levelEntityId = 0;
  eng::Ref<LevelEntity> lvEntity;
  eng::Ref<fw::UIFormLogic> menuUIForm;
  FormRecovery menuRecovery_{"The menu could not be opened."};
  FormRecovery levelRecovery_{"The level could not be loaded."};
  fw::EventSubscription showEntitySuccess_;
  fw::EventSubscription showEntityFailure_;
  fw::EventSubscription openUIFormSuccess_;
  fw::EventSubscription openUIFormFailure_;
};

}  // namespace game
