// The game's sound conventions: music loops in group "Music", effects play in group "Sound", a
// rate-limited effect plays at most once per interval of game time, and vibration obeys the mute flag
// of group "Vibrate". One effect starts at most kSameEffectMax times within kSameEffectWindow real
// seconds, so a volley of the same shot sound does not clip. Sound names are file names under the sound folder ("ui_click.wav").
#pragma once

#include <string_view>

#include "framework/sound/sound_manager.h"

namespace game {

struct SoundExtension {
  static constexpr int kSameEffectMax = 3;
  static constexpr float kSameEffectWindow = 0.1f;

  static int PlayBGM(fw::SoundManager& sound, std::string_view name);
  // 0 when the effect is skipped: it already started kSameEffectMax times within the window. Loops
  // always play.
  static int PlayEffect(fw::SoundManager& sound, std::string_view name, bool isLoop = false);
  // Skipped when the same name was played through this call less than `interval` seconds of game time
  // ago. Pass a float: PlayEffect(sound, "ui_click.wav", 0.5f).
  static void PlayEffect(fw::SoundManager& sound, std::string_view name, float interval);
  // One short vibration unless "Vibrate" is muted; then, when asked, a short shake of the main camera,
  // which ends with the camera at (0, 0, its z).
  static void PlayVibrate(fw::SoundManager& sound, bool shakeCamera);

  // Forgets when each effect last played (a new world starts its game time at 0 again).
  static void ResetEffectTimes();
};

}  // namespace game
