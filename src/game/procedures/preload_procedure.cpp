/*
 * Starts all loads in OnEnter, counts their success events and lets OnUpdate move on once the
 * count is full. Each request carries this as its user data, and the handlers ignore events with
 * another value, so loads started elsewhere do not disturb the count. A failure is never counted,
 * which holds the phase here until the player's retry restarts the framework. The subscriptions
 * live from OnEnter to OnLeave.
 */
#include "game/procedures/preload_procedure.h"

#include "engine/core/log.h"
#include "framework/base/game_entry.h"
#include "framework/config/config_manager.h"
#include "framework/config/load_config_events.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/data_table/load_data_table_events.h"
#include "framework/event/event_manager.h"
#include "framework/localization/language.h"
#include "framework/localization/load_dictionary_events.h"
#include "framework/localization/localization_manager.h"
#include "game/core/builtin_view_component.h"
#include "game/core/gf.h"
#include "game/data/data_table_extension.h"
#include "game/data/localization_extension.h"
#include "game/data/utility_ext_path.h"
#include "game/procedures/change_scene_procedure.h"
#include "game/procedures/procedure_data.h"
#include "game/progress/user_data_component.h"

namespace game {
namespace {

// Dictionary keys of the failure tips. Before the dictionary has loaded (or when it is what failed)
// the lookup answers the key itself, which is the English text.
constexpr std::string_view kFailureTitleKey = "Tips";
constexpr std::string_view kFailureContentKey = "Failed to load game data.";
constexpr std::string_view kRetryKey = "Retry";

std::string LocalText(std::string_view key) {
  // Without a localization component the key itself is the text, so the tips can still be read.
  return GF::Localization ? LocalizationExtension::GetLocalString(*GF::Localization, key) : std::string(key);
}

}  // namespace

void PreloadProcedure::OnEnter(fw::ProcedureOwner& procedureOwner) {
  ProcedureBase::OnEnter(procedureOwner);
  // Zero means that nothing was requested. When a service is missing, OnEnter returns with this
  // value and OnUpdate then never moves on, although 0 loads of 0 would otherwise count as
  // complete.
  totalProgress = 0;
  loadedProgress = 0;
  failureShown = false;
  if (!GF::Event || !GF::Config || !GF::DataTable || !GF::Localization) {
    eng::Log::Error("Preload: the event, config, data table and localization components are all needed.");
    return;
  }

  // Subscribed before the first request, so that a load which finishes inside its ReadData call is
  // counted too. One missed success would leave the count short for good.
  fw::EventManager& events = *GF::Event;
  configSuccess_ = events.Subscribe<fw::LoadConfigSuccessEventArgs>([this](auto& e) { OnLoadSuccess(e.UserData()); });
  dataTableSuccess_ =
      events.Subscribe<fw::LoadDataTableSuccessEventArgs>([this](auto& e) { OnLoadSuccess(e.UserData()); });
  dictionarySuccess_ =
      events.Subscribe<fw::LoadDictionarySuccessEventArgs>([this](auto& e) { OnLoadSuccess(e.UserData()); });
  // A generic lambda, so one body serves the three failure event types, which share the same
  // accessors.
  const auto failure = [this](auto& e) { OnLoadFailure(e.UserData(), e.AssetName(), e.ErrorMessage()); };
  configFailure_ = events.Subscribe<fw::LoadConfigFailureEventArgs>(failure);
  dataTableFailure_ = events.Subscribe<fw::LoadDataTableFailureEventArgs>(failure);
  dictionaryFailure_ = events.Subscribe<fw::LoadDictionaryFailureEventArgs>(failure);

  if (GF::BuiltinView) {
    GF::BuiltinView->ShowSplash(0.5f);
    GF::BuiltinView->SetEnableJoystick(false);
  } else {
    eng::Log::Warning("Preload: there is no built-in view component for the splash and the joystick.");
  }

  // 8 tables + 1 config + 1 dictionary = 10. The sizes come from the arrays, so a name added there
  // is both loaded and counted, provided the array's own length is raised with it.
  totalProgress = static_cast<int>(dataTables.size() + configs.size()) + 1;  // + the dictionary
  for (std::string_view name : configs) GF::Config->ReadData(UtilityExt::Path::GetConfigPath(name), this);
  for (std::string_view name : dataTables) DataTableExtension::LoadDataTable(*GF::DataTable, name, this);
  // The path is built from the language that is current now; a later change of language does not
  // reload anything here.
  GF::Localization->ReadData(UtilityExt::Path::GetLanguagePath(fw::LanguageName(GF::Localization->GetLanguage())),
                             this);
}

void PreloadProcedure::OnUpdate(fw::ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) {
  ProcedureBase::OnUpdate(procedureOwner, elapseSeconds, realElapseSeconds);
  // With 9 of 10 loaded the phase still waits. The count is only looked at here, so the state
  // change happens in an update and not inside an event handler.
  if (totalProgress == 0 || loadedProgress < totalProgress) return;
  if (!GF::UserData) {
    eng::Log::Error("Preload: there is no user data component for the daily reset.");
    return;
  }
  // Runs only after all the loads have arrived, and before the scene change is started.
  GF::UserData->InitUserSetting();
  // The scene change reads this name, so it must be stored before the state changes.
  procedureOwner.SetData(ProcedureData::NextScene, "Game");
  ChangeState<ChangeSceneProcedure>(procedureOwner);
}

void PreloadProcedure::OnLeave(fw::ProcedureOwner& procedureOwner, bool isShutdown) {
  // The handlers capture this, so none may stay subscribed after the phase ends. A load that
  // finishes later is then no longer counted.
  configSuccess_.Reset();
  dataTableSuccess_.Reset();
  dictionarySuccess_.Reset();
  configFailure_.Reset();
  dataTableFailure_.Reset();
  dictionaryFailure_.Reset();
  ProcedureBase::OnLeave(procedureOwner, isShutdown);
}

void PreloadProcedure::OnLoadSuccess(const void* userData) {
  if (userData != this) return;
  ++loadedProgress;
}

void PreloadProcedure::OnLoadFailure(const void* userData, const std::string& assetName,
                                     const std::string& errorMessage) {
  if (userData != this) return;
  // Each failed load is logged, including those after the first, so the log names all the damaged
  // files even though the player sees one dialog.
  eng::Log::Error("Preload: can not load '{}': {}", assetName, errorMessage);
  // One dialog however many loads fail: its retry starts everything over anyway.
  if (failureShown) return;
  failureShown = true;
  ShowFailureTips();
}

void PreloadProcedure::ShowFailureTips() {
  if (!GF::BuiltinView) {
    eng::Log::Error("Preload: there is no built-in view component to offer a retry.");
    return;
  }
  // The callback captures nothing, so it does not depend on this procedure still being there when
  // the button is pressed.
  GF::BuiltinView->ShowTips(LocalText(kFailureTitleKey), LocalText(kFailureContentKey), LocalText(kRetryKey), "",
                            [] { fw::GameEntry::Shutdown(fw::ShutdownType::Restart); });
}

}  // namespace game
