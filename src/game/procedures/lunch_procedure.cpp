/*
 * Applies the stored language and sound settings and then leaves for the next phase within the
 * same OnEnter call. The settings come first because the preload picks its dictionary by the
 * current language. Missing debugger, setting or localization components are logged and skipped,
 * but without the base component there is no way to choose the next phase.
 */
#include "game/procedures/lunch_procedure.h"

#include "engine/core/log.h"
#include "framework/base/base_component.h"
#include "framework/components/debugger_component.h"
#include "framework/localization/localization_manager.h"
#include "framework/setting/setting_manager.h"
#include "game/core/const.h"
#include "game/core/gf.h"
#include "game/procedures/check_resource_procedure.h"
#include "game/procedures/preload_procedure.h"
#include "game/progress/setting_extension.h"

namespace game {

void LunchProcedure::OnEnter(fw::ProcedureOwner& procedureOwner) {
  ProcedureBase::OnEnter(procedureOwner);
  InitSettings();
  eng::Log::Info("Lunch:初始化游戏设置.");
  if (!GF::Base) {
    eng::Log::Error("Lunch: there is no base component, the start-up can not go on.");
    // No state change follows, so the machine stays in this procedure.
    return;
  }
  if (GF::Base->EditorResourceMode()) {
    ChangeState<PreloadProcedure>(procedureOwner);
  } else {
    ChangeState<CheckResourceProcedure>(procedureOwner);
  }
}

void LunchProcedure::InitSettings() {
  if (GF::Debugger) {
    GF::Debugger->SetActiveWindow(Const::IsDebug);
    GF::Debugger->SetWindowScale(1.5f);
  } else {
    eng::Log::Warning("Lunch: there is no debugger component to set up.");
  }
  if (!GF::Setting) {
    eng::Log::Error("Lunch: there is no setting component, the stored settings are not applied.");
    return;
  }
  fw::SettingManager& setting = *GF::Setting;

  // The editor's own language is never in play here: the game always runs outside the editor.
  fw::Language language = SettingExtension::GetLanguage(setting);
  // A stored language wins; the system's is asked for only when none is stored. Without a
  // localization component the value stays Unspecified and is still handed to SetLanguage below.
  if (language == fw::Language::Unspecified) {
    if (GF::Localization) {
      language = GF::Localization->SystemLanguage();
    } else {
      eng::Log::Warning("Lunch: there is no localization component to ask for the system language.");
    }
  }
  SettingExtension::SetLanguage(setting, language, false);

  // Written back through the setters so that every sound group takes the stored value.
  for (Const::SoundGroup group : {Const::SoundGroup::Music, Const::SoundGroup::Sound, Const::SoundGroup::Vibrate}) {
    SettingExtension::SetMediaMute(setting, group, SettingExtension::GetMediaMute(setting, group));
  }
  for (Const::SoundGroup group : {Const::SoundGroup::Music, Const::SoundGroup::Sound}) {
    SettingExtension::SetMediaVolume(setting, group, SettingExtension::GetMediaVolume(setting, group));
  }
}

}  // namespace game
