/*
 * Applies each setting to the running component and keeps it in the settings store. The getters
 * read the store alone, so they also answer when no sound or localization component exists. The
 * setters differ when the component is absent: mute and volume then store nothing, while the
 * language can still be stored.
 */
#include "game/progress/setting_extension.h"

#include <string>

#include "engine/core/log.h"
#include "framework/base/game_entry.h"
#include "framework/components/localization_component.h"
#include "framework/components/sound_component.h"

namespace game {
namespace {

// Null both when there is no sound component and when it lacks the group; callers treat the two
// alike.
fw::SoundGroup* FindGroup(Const::SoundGroup group) {
  auto* sound = fw::GameEntry::GetComponent<fw::SoundComponent>();
  return sound ? sound->GetSoundGroup(Const::SoundGroupName(group)) : nullptr;
}

// The suffix keeps the volume apart from the mute flag, which is stored under the bare group name.
std::string VolumeKey(Const::SoundGroup group) { return std::string(Const::SoundGroupName(group)) + ".Volume"; }

}  // namespace

void SettingExtension::SetMediaMute(fw::SettingManager& setting, Const::SoundGroup group, bool isMute) {
  fw::SoundGroup* g = FindGroup(group);
  if (!g) {
    eng::Log::Warning("Sound group '{}' is not exist.", Const::SoundGroupName(group));
    return;
  }
  g->SetMute(isMute);
  setting.SetBool(Const::SoundGroupName(group), isMute);
}

bool SettingExtension::GetMediaMute(const fw::SettingManager& setting, Const::SoundGroup group) {
  return setting.GetBool(Const::SoundGroupName(group), false);
}

void SettingExtension::SetMediaVolume(fw::SettingManager& setting, Const::SoundGroup group, float volume) {
  fw::SoundGroup* g = FindGroup(group);
  if (!g) {
    eng::Log::Warning("Sound group '{}' is not exist.", Const::SoundGroupName(group));
    return;
  }
  g->SetVolume(volume);
  // Read back after the set: asking for 1.5 stores 1.
  setting.SetFloat(VolumeKey(group), g->Volume());
}

float SettingExtension::GetMediaVolume(const fw::SettingManager& setting, Const::SoundGroup group) {
  return setting.GetFloat(VolumeKey(group), 1.0f);
}

void SettingExtension::SetLanguage(fw::SettingManager& setting, fw::Language lan, bool saveSetting) {
  const fw::Language shown =
      (lan == fw::Language::ChineseSimplified || lan == fw::Language::ChineseTraditional) ? lan : fw::Language::English;
  auto* localization = fw::GameEntry::GetComponent<fw::LocalizationComponent>();
  if (fw::LocalizationManager* manager = localization ? localization->Manager() : nullptr) {
    manager->SetLanguage(shown);
  } else {
    eng::Log::Warning("Language '{}' is not applied: there is no localization component.", fw::LanguageName(shown));
  }
  // Stores `lan`, not `shown`, and does so even if the warning above was logged, so the choice
  // survives a run without localization.
  if (saveSetting) setting.SetString(Const::Setting::Language, fw::LanguageName(lan));
}

fw::Language SettingExtension::GetLanguage(const fw::SettingManager& setting) {
  const std::string name = setting.GetString(Const::Setting::Language, "");
  // An empty text marks that no choice was made, which callers can tell apart from the English
  // fallback below.
  if (name.empty()) return fw::Language::Unspecified;
  fw::Language language = fw::Language::English;
  return fw::TryParseLanguage(name, language) ? language : fw::Language::English;
}

}  // namespace game
