// The game's sound and language settings: each group's mute flag and volume and the chosen language
// live in the settings store and are applied to the sound manager's groups and to the localization.
//   "Sound" / "Music" / "Vibrate"      bool, default false: the group is muted
//   "Sound.Volume" / "Music.Volume"    float, default 1
//   "Setting.Language"                  the language's name as it was asked for, default empty
// A group the sound manager does not have stores nothing, so a scene without it keeps no setting.
#pragma once

#include "framework/localization/language.h"
#include "framework/setting/setting_manager.h"
#include "game/core/const.h"

namespace game {

struct SettingExtension {
  static void SetMediaMute(fw::SettingManager& setting, Const::SoundGroup group, bool isMute);
  static bool GetMediaMute(const fw::SettingManager& setting, Const::SoundGroup group);
  // Stores the volume the group took (it keeps 0..1), not the one asked for.
  static void SetMediaVolume(fw::SettingManager& setting, Const::SoundGroup group, float volume);
  static float GetMediaVolume(const fw::SettingManager& setting, Const::SoundGroup group);
  // The texts switch to simplified or traditional Chinese for those two, to English for every other
  // language; with saveSetting the language as asked for is stored ("French" shows English).
  static void SetLanguage(fw::SettingManager& setting, fw::Language lan, bool saveSetting);
  // Unspecified when nothing is stored; English for a stored text that names no language.
  static fw::Language GetLanguage(const fw::SettingManager& setting);
};

}  // namespace game
