// Build switches, group enumerations and the shared key names of the game.
#pragma once

#include <string_view>

#include "build_settings.h"

namespace game {

struct Const {
  static constexpr bool IsDebug = false;
  static constexpr bool SkipAd = false;
  static constexpr bool IsEncrypt = true;
  static constexpr bool RepeatLevel = true;
  // Build settings (CMake cache values), not literals of the code.
  static constexpr std::string_view HotfixUrl = build_settings::kHotfixUrl;
  static constexpr std::string_view RES_KEY = build_settings::kResKey;

  // The member names double as the framework's group names (EntityGroupName & co.).
  enum class EntityGroup { Default = 0, Effect = 1, Player = 2, Item = 3, Level = 4, Bullet = 5, UnRecycle = 6 };
  enum class SoundGroup { Sound = 0, Music = 1, Vibrate = 2 };
  enum class UIGroup { UIForm = 0, Dialog = 1, Tips = 2 };

  static constexpr std::string_view EntityGroupName(EntityGroup g) {
    constexpr std::string_view kNames[] = {"Default", "Effect", "Player", "Item", "Level", "Bullet", "UnRecycle"};
    return kNames[static_cast<int>(g)];
  }
  static constexpr std::string_view SoundGroupName(SoundGroup g) {
    constexpr std::string_view kNames[] = {"Sound", "Music", "Vibrate"};
    return kNames[static_cast<int>(g)];
  }
  static constexpr std::string_view UIGroupName(UIGroup g) {
    constexpr std::string_view kNames[] = {"UIForm", "Dialog", "Tips"};
    return kNames[static_cast<int>(g)];
  }

  struct Setting {
    static constexpr std::string_view Language = "Setting.Language";
  };
  struct UserData {
    static constexpr std::string_view EXIT_TIME = "UserData.EXIT_TIME";
    static constexpr std::string_view MONEY = "UserData.MONEY";
    static constexpr std::string_view SHOW_RATING_COUNT = "UserData.SHOW_RATING_COUNT";
    static constexpr std::string_view GAME_LEVEL = "UserData.GAME_LEVEL";
  };
};

}  // namespace game
