/*
 * Turns a dictionary key into shown text, asking GF::Localization anew on each call.
 */
#include "game/ui/ui_text.h"

#include "game/core/gf.h"
#include "game/data/localization_extension.h"

namespace game {

std::string UIText(std::string_view key) {
  if (!GF::Localization) return std::string(key);
  return LocalizationExtension::GetLocalString(*GF::Localization, key);
}

}  // namespace game
