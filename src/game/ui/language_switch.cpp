/*
 * Runs a language change in two stages. Apply stores the choice, subscribes to the load results,
 * empties the dictionary and starts the read; OnLoaded later has the loaded forms rewrite their
 * texts. The object passes itself as the read's user data, so that results of other reads are
 * ignored.
 */
#include "game/ui/language_switch.h"

#include "engine/core/log.h"
#include "framework/event/event_manager.h"
#include "framework/localization/load_dictionary_events.h"
#include "framework/localization/localization_manager.h"
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/gf.h"
#include "game/data/utility_ext_path.h"
#include "game/progress/setting_extension.h"
#include "game/ui/ui_form_base.h"

namespace game {

bool LanguageSwitch::Apply(fw::Language language) {
  if (!GF::Setting || !GF::Localization || !GF::Event) {
    eng::Log::Warning("The language can not change: the settings, localization or event service is missing.");
    return false;
  }
  SettingExtension::SetLanguage(*GF::Setting, language, true);
  // Subscribed before the read: the result is delivered on a later update of the bus.
  loaded_ = GF::Event->Subscribe<fw::LoadDictionarySuccessEventArgs>([this](fw::LoadDictionarySuccessEventArgs& e) {
    if (e.UserData() == this) OnLoaded();
  });
  failed_ = GF::Event->Subscribe<fw::LoadDictionaryFailureEventArgs>([this](fw::LoadDictionaryFailureEventArgs& e) {
    if (e.UserData() != this) return;
    eng::Log::Error("The dictionary '{}' did not load: {}", e.DictionaryAssetName(), e.ErrorMessage());
    pending_ = false;
  });
  // A text already held is never replaced, so the old dictionary goes first.
  GF::Localization->RemoveAllRawStrings();
  // The path follows the language the localization service reports, not the argument, so
  // SetLanguage has to come first.
  GF::Localization->ReadData(UtilityExt::Path::GetLanguagePath(fw::LanguageName(GF::Localization->GetLanguage())),
                             this);
  // Set after the read starts, which relies on the result arriving later; a result delivered
  // inside ReadData would leave this stuck at true.
  pending_ = true;
  return true;
}

void LanguageSwitch::OnLoaded() {
  pending_ = false;
  if (!GF::UI) return;
  // Forms whose logic is not a UIFormBase are passed over.
  for (fw::UIForm* form : GF::UI->GetAllLoadedUIForms()) {
    if (UIFormBase* logic = UIFormBase::Of(form)) logic->OnLanguageChanged();
  }
}

}  // namespace game
