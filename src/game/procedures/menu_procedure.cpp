/*
 * Clears what earlier phases left on screen, requests the menu form and the level entity, and
 * waits for both before a tap or submit may start the game. The requests are answered through
 * events, matched by the ids kept in menuViewId and levelEntityId; the handlers fill the two refs
 * that IsWaitingForTap checks on each update. Failures go to one FormRecovery for the form and one
 * for the level. EnterGame passes the level's entity id on and changes state, and OnLeave closes
 * the form but leaves the level standing for the game phase.
 */
#include "game/procedures/menu_procedure.h"

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_focus.h"
#include "framework/base/base_component.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_events.h"
#include "framework/entity/entity_manager.h"
#include "framework/event/event_manager.h"
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_form_events.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/builtin_view_component.h"
#include "game/core/const.h"
#include "game/core/gf.h"
#include "game/data/level_table.h"
#include "game/entities/entity_extension.h"
#include "game/entities/entity_parms.h"
#include "game/procedures/game_procedure.h"
#include "game/procedures/procedure_data.h"
#include "game/progress/user_data_component.h"
#include "game/ui/ui_extension.h"
#include "game/world/level_entity.h"

namespace game {

void MenuProcedure::OnInit(fw::ProcedureOwner& procedureOwner) {
  ProcedureBase::OnInit(procedureOwner);
  // Kept because the retry callbacks and EnterGame get no owner passed in, yet must ask which
  // state is current.
  procedure = &procedureOwner;
}

void MenuProcedure::OnEnter(fw::ProcedureOwner& procedureOwner) {
  ProcedureBase::OnEnter(procedureOwner);
  eng::Log::Info("Menu");
  // The same object is entered again after each game, so the refs and ids of the last visit are
  // dropped first. Otherwise an old id could match an event or pass a check in IsWaitingForTap.
  lvEntity.Reset();
  menuUIForm.Reset();
  menuViewId = -1;
  levelEntityId = 0;
  menuRecovery_.Opened();
  levelRecovery_.Opened();
  if (!GF::Event || !GF::UI || !GF::Entity || !GF::UserData || !GF::DataTable) {
    eng::Log::Error("Menu: the event, UI, entity, user data and data table services are all needed.");
    // No retry is given: it would find the same services missing.
    menuRecovery_.Failed(nullptr);
    return;
  }
  // The handlers are in place before anything is requested, so an early answer is not lost.
  fw::EventManager& events = *GF::Event;
  showEntitySuccess_ = events.Subscribe<fw::ShowEntitySuccessEventArgs>([this](fw::ShowEntitySuccessEventArgs& e) {
    // Two ids are compared: the one the event was raised for and the one the entity carries now.
    // Only an entity that still stands for the requested level is taken.
    if (e.EntityId() != levelEntityId || !e.Entity() || e.Entity()->Id() != levelEntityId) return;
    lvEntity.Reset(EntityExtension::LogicAs<LevelEntity>(e.Entity()));
    // The splash goes away with the level, not with the form, so the player does not look at an
    // empty map.
    if (GF::BuiltinView) GF::BuiltinView->HideSplash(0.2f);
  });
  showEntityFailure_ = events.Subscribe<fw::ShowEntityFailureEventArgs>([this](fw::ShowEntityFailureEventArgs& e) {
    if (e.EntityId() != levelEntityId) return;
    eng::Log::Error("Menu: the level could not be shown: {}", e.ErrorMessage());
    levelRecovery_.Failed([this] {
      // The retry may be pressed after this phase was left; without the check it would show a
      // level in the middle of another phase. The form's retries check the same.
      if (IsCurrent()) ShowLevel();
    });
  });
  openUIFormSuccess_ = events.Subscribe<fw::OpenUIFormSuccessEventArgs>([this](fw::OpenUIFormSuccessEventArgs& e) {
    if (e.SerialId() != menuViewId || !e.UIForm()) return;
    menuUIForm.Reset(e.UIForm()->Logic());
    menuRecovery_.Opened();
  });
  openUIFormFailure_ = events.Subscribe<fw::OpenUIFormFailureEventArgs>([this](fw::OpenUIFormFailureEventArgs& e) {
    if (e.SerialId() != menuViewId) return;
    eng::Log::Error("Menu: the menu form '{}' could not be opened: {}", e.UIFormAssetName(), e.ErrorMessage());
    menuRecovery_.Failed([this] {
      if (IsCurrent()) OpenMenuForm();
    });
  });

  if (GF::Base && GF::Base->IsGamePaused()) GF::Base->ResumeGame();
  // The clearing must come before the two requests below, or it would close the new form and hide
  // the new level. Both calls of each pair are needed, as one takes what is still loading and the
  // other what is already shown.
  GF::UI->CloseAllLoadingUIForms();
  GF::UI->CloseAllLoadedUIForms();
  GF::Entity->HideAllLoadingEntities();
  GF::Entity->HideAllLoadedEntities();

  OpenMenuForm();
  ShowLevel();
}

void MenuProcedure::OpenMenuForm() {
  menuViewId = UIExtension::ShowUIForm(*GF::UI, UIViews::MenuUIForm);
  // A negative id means that the request was turned down at once. A form that fails later is
  // reported through the failure event, and both ways end in the same recovery with the same
  // retry.
  if (menuViewId >= 0) return;
  eng::Log::Error("Menu: the menu form could not be opened.");
  menuRecovery_.Failed([this] {
    if (IsCurrent()) OpenMenuForm();
  });
}

void MenuProcedure::ShowLevel() {
  const int levelId = GF::UserData->GetCurrentLevelId();
  const auto* levels = GF::DataTable->GetDataTable<LevelTable>();
  const LevelTable* row = levels ? levels->GetDataRow(levelId) : nullptr;
  if (!row) {
    eng::Log::Error("LevelTable不存在id:{}", levelId);
    // The table is as it was read: only other data can hold the row.
    levelRecovery_.Failed(nullptr);
    return;
  }
  // A level play starts with its level: from here every draw of the play comes from its own seed.
  if (GF::Instance) {
    eng::Random& random = GF::Instance->GetWorld().GetRandom();
    // A retry comes through here too and so starts another play with its own seed. Plays() is read
    // after StartPlay, hence the minus one in the log to name the play just started.
    const std::uint32_t seed = random.StartPlay();
    eng::Log::Info("Level {} play {} seed {} (run seed {}).", levelId, random.Plays() - 1, seed, random.RunSeed());
  }
  auto parms = NewEntityParms();
  parms->Set(EntityParmKey::position, eng::Vec3(0.0f));
  parms->Set(EntityParmKey::rotation, eng::Vec3(0.0f));
  parms->Set(EntityParmKey::localScale, eng::Vec3(1.0f));
  // The row goes in as a pointer into the level table, so the table must keep it for as long as
  // the level reads it.
  parms->Set(EntityParmKey::LevelData, row);
  levelEntityId =
      EntityExtension::ShowEntity(*GF::Entity, row->EnvPfbName(), "LevelEntity", Const::EntityGroup::Level, parms);
}

bool MenuProcedure::IsWaitingForTap() const {
  LevelEntity* level = lvEntity.Get();
  fw::UIFormLogic* form = menuUIForm.Get();
  if (!level || !form || !GF::UI || !GF::Entity || !GF::Instance) return false;
  if (!form->Available() || !GF::UI->HasUIForm(menuViewId)) return false;
  if (!level->Available() || !GF::Entity->HasEntity(levelEntityId)) return false;
  if (!level->IsAllReady()) return false;
  // A dialog above the menu makes another form the top one, so a tap meant for it can not start
  // the game.
  return UIExtension::GetTopUIFormId(*GF::UI) == menuViewId;
}

void MenuProcedure::OnUpdate(fw::ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) {
  ProcedureBase::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
  // This check also guards the lines below: it is true only when GF::Instance is set.
  if (!IsWaitingForTap()) return;
  const eng::World& world = GF::Instance->GetWorld();
  const eng::Input& input = world.GetInput();
  const bool tap = input.PointerDown() && !GF::IsPointerOverUIObject(input.PointerPosition());
  // The submit key starts too, unless the player moved the focus onto a button and pressed that.
  const eng::UiFocus* focus = eng::UiFocus::Find(world);
  const bool submit = input.SubmitPressed() && !(focus && focus->SubmitTaken());
  if (tap || submit) EnterGame();
}

void MenuProcedure::EnterGame() {
  if (!procedure || procedure->CurrentState() != this) return;
  // Stored before the change, since the game phase reads it from the machine's data.
  procedure->SetData(ProcedureData::LevelId, levelEntityId);
  ChangeState<GameProcedure>(*procedure);
}

void MenuProcedure::OnLeave(fw::ProcedureOwner& procedureOwner, bool isShutdown) {
  // At shutdown the form is left to the framework. The subscriptions are dropped in both cases,
  // because their handlers capture this and must not run once the phase is over.
  if (!isShutdown && GF::UI && GF::UI->HasUIForm(menuViewId)) UIExtension::HideUIForm(*GF::UI, menuViewId);
  showEntitySuccess_.Reset();
  showEntityFailure_.Reset();
  openUIFormSuccess_.Reset();
  openUIFormFailure_.Reset();
  ProcedureBase::OnLeave(procedureOwner, isShutdown);
}

}  // namespace game
