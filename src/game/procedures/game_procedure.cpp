/*
 * Entering the phase looks up the level entity that is already shown, hooks its game-over report
 * and asks for the HUD. The level starts only when the HUD's success event arrives, so the level
 * reference and the callback must be in place before that. From then on, each form that opens or
 * closes triggers a check that pauses or resumes the game. The phase ends through BackHome or
 * OnGameOver, and both do nothing once another state is current.
 */
#include "game/procedures/game_procedure.h"

#include "engine/core/log.h"
#include "framework/base/base_component.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_manager.h"
#include "framework/event/event_manager.h"
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_form_events.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/gf.h"
#include "game/data/level_table.h"
#include "game/entities/entity_extension.h"
#include "game/procedures/game_over_procedure.h"
#include "game/procedures/level_flow.h"
#include "game/procedures/menu_procedure.h"
#include "game/procedures/procedure_data.h"
#include "game/progress/user_data_component.h"
#include "game/ui/shop_start_boost.h"
#include "game/ui/ui_extension.h"
#include "game/vehicles/player_entity.h"
#include "game/world/camera_follower.h"
#include "game/world/level_entity.h"

namespace game {

void GameProcedure::OnInit(fw::ProcedureOwner& procedureOwner) {
  ProcedureBase::OnInit(procedureOwner);
  procedure = &procedureOwner;
}

void GameProcedure::OnEnter(fw::ProcedureOwner& procedureOwner) {
  ProcedureBase::OnEnter(procedureOwner);
  // References and the HUD id from an earlier round are cleared first; a HUD reference still set
  // would make the success handler ignore the new HUD, and the level would not start.
  level_.Reset();
  gameUI_.Reset();
  gameUIId_ = -1;
  hudRecovery_.Opened();
  if (GF::Base && GF::Base->IsGamePaused()) GF::Base->ResumeGame();
  if (!GF::Event || !GF::UI || !GF::Entity || !GF::UserData) {
    eng::Log::Error("Game: the event, UI, entity and user data services are all needed.");
    LevelFlow::ShowProblem("The level can not start.", [this] { BackHome(); });
    return;
  }
  fw::EventManager& events = *GF::Event;
  openUIFormSuccess_ = events.Subscribe<fw::OpenUIFormSuccessEventArgs>([this](fw::OpenUIFormSuccessEventArgs& e) {
    fw::UIForm* form = e.UIForm();
    // The test for an empty reference makes the start happen once per entry, even though this
    // handler hears of every form that opens.
    if (form && e.SerialId() == gameUIId_ && !gameUI_) {
      gameUI_.Reset(form->Logic());
      hudRecovery_.Opened();
      if (LevelEntity* level = level_.Get()) {
        // The boost is applied to the player before the level starts, so it is in place from the
        // first moment of play.
        ShopStartBoost::Apply(level->Player());
        level->StartGame();
      }
    }
    // This runs for other forms as well, since one that opens over the HUD has to pause the game.
    CheckPause();
  });
  openUIFormFailure_ = events.Subscribe<fw::OpenUIFormFailureEventArgs>([this](fw::OpenUIFormFailureEventArgs& e) {
    if (e.SerialId() != gameUIId_) return;
    eng::Log::Error("Game: the HUD '{}' could not be opened: {}", e.UIFormAssetName(), e.ErrorMessage());
    hudRecovery_.Failed([this] {
      if (procedure && procedure->CurrentState() == this) OpenGameUI();
    });
  });
  closeUIFormComplete_ =
      events.Subscribe<fw::CloseUIFormCompleteEventArgs>([this](fw::CloseUIFormCompleteEventArgs&) { CheckPause(); });

  const int levelEntityId = procedureOwner.GetData(ProcedureData::LevelId);
  // The id was stored in the procedure data before this phase; a missing entity or one without
  // level data ends in the problem dialog, whose button leads home.
  LevelEntity* level = EntityExtension::LogicAs<LevelEntity>(*GF::Entity, levelEntityId);
  if (!level || !level->LevelData()) {
    eng::Log::Error("Game: the level entity {} is not shown.", levelEntityId);
    LevelFlow::ShowProblem("The level can not start.", [this] { BackHome(); });
    return;
  }
  level_.Reset(level);
  level->SetGameOverCallback([this](bool isWin) { OnGameOver(isWin); });
  // The camera already follows the player: the level points it at its local vehicle when that shows.
  OpenGameUI();

  // The two events take their numbers from different places: "start" sends the id of the level's
  // table row, "firstStart" the stored game level.
  LevelFlow::SendLevelEvent("start", level->LevelData()->Id());
  const int gameLevel = GF::UserData->GAME_LEVEL();
  if (LevelFlow::IsFirstAttempt(gameLevel)) LevelFlow::SendLevelEvent("firstStart", gameLevel);
}

void GameProcedure::OpenGameUI() {
  gameUIId_ = UIExtension::ShowUIForm(*GF::UI, UIViews::GameUIForm);
  // A negative id means the request failed at once, so no failure event can match it and the
  // recovery is started here instead.
  if (gameUIId_ >= 0) return;
  eng::Log::Error("Game: the HUD could not be opened.");
  hudRecovery_.Failed([this] {
    if (procedure && procedure->CurrentState() == this) OpenGameUI();
  });
}

void GameProcedure::CheckPause() {
  // Until the HUD stands there is nothing to compare with, so forms that open earlier do not pause
  // the game.
  if (!gameUI_ || !GF::Base || !GF::UI) return;
  // Only the topmost form matters. With the HUD as form 7 and a dialog as form 9 on top, the game
  // pauses; when 9 closes, 7 is on top again and the game resumes.
  if (UIExtension::GetTopUIFormId(*GF::UI) == gameUIId_) {
    if (GF::Base->IsGamePaused()) GF::Base->ResumeGame();
  } else if (!GF::Base->IsGamePaused()) {
    GF::Base->PauseGame();
  }
}

void GameProcedure::BackHome() {
  if (!procedure || procedure->CurrentState() != this) return;
  ChangeState<MenuProcedure>(*procedure);
}

void GameProcedure::OnGameOver(bool isWin) {
  if (!procedure || procedure->CurrentState() != this) return;
  eng::Log::Info("Game Over, isWin:{}", isWin ? "True" : "False");
  // The result is stored before the state change because GameOverProcedure reads it in its
  // OnEnter.
  procedure->SetData(ProcedureData::IsWin, isWin);
  ChangeState<GameOverProcedure>(*procedure);
}

void GameProcedure::OnLeave(fw::ProcedureOwner& procedureOwner, bool isShutdown) {
  // The phase can be left while a dialog holds the game paused, as with the home button; the pause
  // must not carry over into the next phase, where the game-over delay counts game time.
  if (GF::Base && GF::Base->IsGamePaused()) GF::Base->ResumeGame();
  // The level outlives this phase (the game-over screen stands over it): its report must not come back here.
  if (LevelEntity* level = level_.Get()) level->SetGameOverCallback(nullptr);
  openUIFormSuccess_.Reset();
  openUIFormFailure_.Reset();
  closeUIFormComplete_.Reset();
  ProcedureBase::OnLeave(procedureOwner, isShutdown);
}

}  // namespace game
