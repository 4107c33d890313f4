// The game's text lookup: a key without a text shows as the key itself, so an untranslated label
// still reads as something.
#pragma once

#include <string>
#include <string_view>

#include "framework/localization/localization_manager.h"

namespace game {

struct LocalizationExtension {
  static std::string GetLocalString(const fw::LocalizationManager& localization, std::string_view key);
};

}  // namespace game
