// Switching the texts' language while the game runs, as the settings dialog's language row does: the
// choice is stored ("Setting.Language"), the language's dictionary is read in place of the loaded one,
// and once it has loaded every open form writes its texts again (closed ones do at their next opening).
// Until then the forms keep the texts they show.
#pragma once

#include "framework/event/event_subscription.h"
#include "framework/localization/language.h"

namespace game {

class LanguageSwitch {
 public:
  // False (logged) without the settings or localization services.
  bool Apply(fw::Language language);
  // A dictionary read is under way.
  bool Pending() const { return pending_; }

 private:
  void OnLoaded();

  fw::EventSubscription loaded_;
  fw::EventSubscription failed_;
  bool pending_ = false;
};

}  // namespace game
