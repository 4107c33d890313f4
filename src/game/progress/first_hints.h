// The newcomer's hints, each shown once per player: the settings store keeps which ones the player has
// been through, so they stay gone across restarts.
//   "Hint.Drive"    bool: the player has driven (the drag hint of the first level)
//   "Hint.Sell"     bool: the player has sold a full carriage
//   "Hint.Upgrade"  bool: the player has bought an upgrade with ore
//   "Hint.Rival"    bool: the player has been shown a rival in view
#pragma once

#include <string_view>

#include "framework/setting/setting_manager.h"

namespace game {

enum class FirstHint { Drive, Sell, Upgrade, Rival };

struct FirstHints {
  static std::string_view Key(FirstHint hint);
  static bool IsDone(const fw::SettingManager& setting, FirstHint hint);
  static void SetDone(fw::SettingManager& setting, FirstHint hint);
};

}  // namespace game
