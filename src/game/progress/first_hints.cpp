/*
 * Maps each hint to one settings key that reading and marking share; a missing entry reads as not
 * done.
 */
#include "game/progress/first_hints.h"

namespace game {

std::string_view FirstHints::Key(FirstHint hint) {
  switch (hint) {
    case FirstHint::Drive:
      return "Hint.Drive";
    case FirstHint::Sell:
      return "Hint.Sell";
    case FirstHint::Upgrade:
      return "Hint.Upgrade";
    case FirstHint::Rival:
      return "Hint.Rival";
  }
  // Reached by a value cast from outside the four hints.
  return "Hint.Unknown";
}

bool FirstHints::IsDone(const fw::SettingManager& setting, FirstHint hint) { return setting.GetBool(Key(hint), false); }

void FirstHints::SetDone(fw::SettingManager& setting, FirstHint hint) { setting.SetBool(Key(hint), true); }

}  // namespace game
