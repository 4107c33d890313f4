/*
 * Entering the phase records the result and starts a countdown; the update runs it down and opens
 * the form once. A failure to open can show up at once as a negative id or later as an event, and
 * both go to the same recovery object, whose retry opens the form again. The form or the problem
 * dialog calls NextLevel to reach the menu, and leaving then clears the forms and the level.
 */
#include "game/procedures/game_over_procedure.h"

#include "engine/core/log.h"
#include "framework/entity/entity_manager.h"
#include "framework/event/event_manager.h"
#include "framework/ui_form/ui_form_events.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/gf.h"
#include "game/procedures/level_flow.h"
#include "game/procedures/menu_procedure.h"
#include "game/procedures/procedure_data.h"
#include "game/progress/user_data_component.h"
#include "game/ui/ui_extension.h"

namespace game {

void GameOverProcedure::OnInit(fw::ProcedureOwner& procedureOwner) {
  ProcedureBase::OnInit(procedureOwner);
  procedure = &procedureOwner;
}

void GameOverProcedure::OnEnter(fw::ProcedureOwner& procedureOwner) {
  ProcedureBase::OnEnter(procedureOwner);
  isWin = procedureOwner.GetData(ProcedureData::IsWin);
  untilForm_ = kOpenFormDelay;
  gameOverViewId_ = -1;
  formRecovery_.Opened();
  if (!GF::UserData) {
    eng::Log::Error("GameOver: there is no user data store; the result is not recorded.");
  } else {
    // The level number is read before a win raises it, so the events and the flag concern the
    // level just played: with n = 5, a win adds 1 to the stored level, yet the flag cleared is
    // still that of level 5.
    const int n = GF::UserData->GAME_LEVEL();
    LevelFlow::SendLevelEvent(isWin ? "finish" : "fail", n);
    if (isWin) {
      if (LevelFlow::IsFirstAttempt(n)) LevelFlow::SendLevelEvent("firstFinish", n);
      GF::UserData->AddGAME_LEVEL(1);
    }
    LevelFlow::SetNewLevel(n, false);
  }
  if (GF::Event) {
    openUIFormFailure_ =
        GF::Event->Subscribe<fw::OpenUIFormFailureEventArgs>([this](fw::OpenUIFormFailureEventArgs& e) {
          // Failures of other forms arrive here too; only the one last requested by this phase
          // counts.
          if (e.SerialId() != gameOverViewId_) return;
          eng::Log::Error("GameOver: the game-over form '{}' could not be opened: {}", e.UIFormAssetName(),
                          e.ErrorMessage());
          formRecovery_.Failed([this] { RetryGameOverForm(); });
        });
  }
}

void GameOverProcedure::OnUpdate(fw::ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) {
  ProcedureBase::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
  if (untilForm_ < 0.0f) return;
  untilForm_ -= elapseSeconds;
  if (untilForm_ <= 0.0f) OpenGameOverForm();
}

void GameOverProcedure::OpenGameOverForm() {
  // The marker is set here because a countdown that lands exactly on 0 would pass the test in
  // OnUpdate and open the form again on the next frame.
  untilForm_ = -1.0f;
  if (!GF::UI) {
    eng::Log::Error("GameOver: there is no UI to open the game-over form.");
    LevelFlow::ShowProblem("The result can not be shown.", [this] { NextLevel(); });
    return;
  }
  auto parms = NewUIParms();
  parms->Set(UIParmKey::IsWin, isWin);
  gameOverViewId_ = UIExtension::ShowUIForm(*GF::UI, UIViews::GameOverUIForm, parms);
  if (gameOverViewId_ < 0) {
    eng::Log::Error("GameOver: the game-over form could not be opened.");
    formRecovery_.Failed([this] { RetryGameOverForm(); });
  }
}

void GameOverProcedure::RetryGameOverForm() {
  // The retry runs when the player presses the button, so the phase may have been left by then; a
  // form opened after that would stand over another phase.
  if (procedure && procedure->CurrentState() == this) OpenGameOverForm();
}

void GameOverProcedure::NextLevel() {
  if (!procedure || procedure->CurrentState() != this) return;
  ChangeState<MenuProcedure>(*procedure);
}

void GameOverProcedure::OnLeave(fw::ProcedureOwner& procedureOwner, bool isShutdown) {
  openUIFormFailure_.Reset();
  // On shutdown the managers are left alone; only a change to another phase clears the screen.
  if (!isShutdown) {
    if (GF::UI) {
      GF::UI->CloseAllLoadingUIForms();
      GF::UI->CloseAllLoadedUIForms();
    }
    if (GF::Entity) {
      GF::Entity->HideAllLoadingEntities();
      GF::Entity->HideAllLoadedEntities();
    }
  }
  ProcedureBase::OnLeave(procedureOwner, isShutdown);
}

}  // namespace game
