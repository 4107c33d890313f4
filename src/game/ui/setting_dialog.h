// The settings dialog over the menu or the HUD: toggle 0 switches sound and music together, toggle 1
// vibration (the toggle's target graphic, its "off" look, shows while muted); "RATE_US" opens the
// store page, "HOME" leaves a running level for the menu. Six quick taps on the version line switch
// the on-screen debugger window. The language row ("LANG_EN", "LANG_ZH_HANS", "LANG_ZH_HANT") switches
// the texts' language at once and stores it; the chosen language's button is lit.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "framework/localization/language.h"
#include "game/ui/language_switch.h"
#include "game/ui/ui_form_base.h"

namespace eng {
class Image;
class Text;
class Toggle;
}  // namespace eng

namespace game {

class SettingDialog : public UIFormBase {
 public:
  static constexpr int kDebuggerTaps = 5;
  // Makes "SettingDialog" placeable in templates.
  static void RegisterComponent(eng::ComponentRegistry& registry);

  std::vector<eng::Ref<eng::Toggle>> settingTgs;
  eng::Ref<eng::Text> versionText;
  float clickInterval = 0.4f;
  // The language row's buttons: English, simplified and traditional Chinese.
  std::vector<eng::Ref<eng::Image>> languageBts;

  static constexpr fw::Language kLanguages[] = {fw::Language::English, fw::Language::ChineseSimplified,
                                                fw::Language::ChineseTraditional};
  static constexpr std::string_view kLanguageTags[] = {"LANG_EN", "LANG_ZH_HANS", "LANG_ZH_HANT"};

  int ClickCount() const { return clickCount_; }

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnButtonClick(UIFormBase& sender, const std::string& btId) override;

  void Back2Home();
  void OnSettingToggle(int tgIdx, bool isOn);
  void OnClickVersionText();
  void OnClickLanguage(fw::Language language);
  const LanguageSwitch& Languages() const { return languageSwitch_; }

 private:
  // Real time: the dialog pauses a running level, and taps must still be told quick from slow.
  float Now() const;
  // Lights the button of the language the texts are in.
  void ShowLanguage();

  int clickCount_ = 0;
  float lastClickTime_ = 0.0f;
  LanguageSwitch languageSwitch_;
};

}  // namespace game
