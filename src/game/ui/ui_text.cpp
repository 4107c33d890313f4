/*
 * Passes keys to LocalizationExtension, or returns them unchanged while GF::Localization is null.
 */
#include "game/ui/ui_text.h"

#include "game/data/localization_extension.h"
#include "game/shell/gf.h"

namespace game {

std::string UIText(std::string_view key) {
  if (!GF::Localization) return std::string(key);
  return LocalizationExtension::GetLocalString(*GF::Localization, key);
}

}  // namespace game
