/*
 * Resolves a key to a string of its own, so the result outlives the manager and the key's buffer.
 */
#include "game/data/localization_extension.h"

namespace game {

std::string LocalizationExtension::GetLocalString(const fw::LocalizationManager& localization, std::string_view key) {
  if (localization.HasRawString(key)) return localization.GetRawString(key);
  return std::string(key);
}

}  // namespace game
