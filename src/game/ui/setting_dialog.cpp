/*
 * Connects the dialog's widgets to the stored settings and to the level flow. OnInit adds the
 * listeners, and each OnOpen brings the toggles, the tap count and the language row in line with
 * the current state. Changes then go straight to the settings or the language switch, with no
 * separate confirm step. The services in GF are tested before use, so the dialog also opens
 * without them.
 */
#include "game/ui/setting_dialog.h"

#include <iterator>
#include <string>

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/components/debugger_component.h"
#include "framework/localization/localization_manager.h"
#include "game/ads/ad_component.h"
#include "game/core/const.h"
#include "game/core/gf.h"
#include "game/progress/setting_extension.h"
#include "game/ui/level_flow_steps.h"
#include "game/ui/ui_extension.h"

namespace game {
namespace {

constexpr eng::Color kLitColor{0.95f, 0.70f, 0.24f};
constexpr eng::Color kDimColor{0.23f, 0.25f, 0.33f};

}  // namespace

void SettingDialog::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<SettingDialog>("SettingDialog", [](SettingDialog& c, eng::FieldReader& f) {
    UIFormBase::ReadFields(c, f);
    // A node without a toggle keeps an empty entry, because the position in the list decides which
    // setting a toggle controls.
    f.NodeRefList("settingTgs", [&c](std::vector<eng::Node*> nodes) {
      c.settingTgs.clear();
      for (eng::Node* n : nodes) c.settingTgs.emplace_back(n ? n->GetComponent<eng::Toggle>() : nullptr);
    });
    f.ComponentRef<eng::Text>("versionText", [&c](eng::Text* t) { c.versionText.Reset(t); });
    c.clickInterval = f.Float("clickInterval", c.clickInterval);
    f.NodeRefList("languageBts", [&c](std::vector<eng::Node*> nodes) {
      c.languageBts.clear();
      for (eng::Node* n : nodes) c.languageBts.emplace_back(n ? n->GetComponent<eng::Image>() : nullptr);
    });
  });
}

float SettingDialog::Now() const { return GetWorld().GetTime().UnscaledTime(); }

void SettingDialog::OnInit(const std::any& userData) {
  UIFormBase::OnInit(userData);
  // The listeners hold a Ref and test it, so a click that comes after the dialog is gone does
  // nothing.
  eng::Ref<SettingDialog> self(this);
  for (size_t i = 0; i < settingTgs.size(); ++i) {
    eng::Toggle* toggle = settingTgs[i].Get();
    if (!toggle) continue;
    // Clears listeners added earlier, so one change runs one handler.
    toggle->OnValueChanged().RemoveAllListeners();
    toggle->OnValueChanged().AddListener([self, i](bool isOn) {
      if (self) self->OnSettingToggle(static_cast<int>(i), isOn);
    });
  }
  if (versionText) {
    versionText->SetText(std::string(Const::IsDebug ? "Debug" : "") + " v" + std::string(eng::Application::Version()));
    if (eng::Button* tap = versionText->GetNode().GetComponent<eng::Button>()) {
      tap->OnClick().AddListener([self] {
        if (self) self->OnClickVersionText();
      });
    }
  }
}

void SettingDialog::OnOpen(const std::any& userData) {
  UIFormBase::OnOpen(userData);
  // Reading the Sound group is enough for toggle 0, as OnSettingToggle writes Sound and Music
  // together.
  const bool soundMuted = GF::Setting && SettingExtension::GetMediaMute(*GF::Setting, Const::SoundGroup::Sound);
  const bool vibrateMuted = GF::Setting && SettingExtension::GetMediaMute(*GF::Setting, Const::SoundGroup::Vibrate);
  // In the order of the toggle indices: 0 is sound, 1 is vibration. Toggles beyond these two are
  // left as they are.
  const bool states[] = {!soundMuted, !vibrateMuted};
  for (size_t i = 0; i < settingTgs.size() && i < 2; ++i) {
    eng::Toggle* toggle = settingTgs[i].Get();
    if (!toggle) continue;
    toggle->SetIsOn(states[i]);
    // An unchanged state runs no handler, and the off look must still match the stored switch.
    if (eng::Graphic* off = toggle->TargetGraphic()) off->SetEnabled(!states[i]);
  }
  // Taps from an earlier opening must not count towards the debugger.
  clickCount_ = 0;
  lastClickTime_ = Now();
  ShowLanguage();
}

void SettingDialog::ShowLanguage() {
  // Without a localization manager the English button is lit.
  const fw::Language shown = GF::Localization ? GF::Localization->GetLanguage() : fw::Language::English;
  for (size_t i = 0; i < languageBts.size() && i < std::size(kLanguages); ++i) {
    if (eng::Image* image = languageBts[i].Get()) image->SetColor(kLanguages[i] == shown ? kLitColor : kDimColor);
  }
}

void SettingDialog::OnClickLanguage(fw::Language language) {
  // Tapping the language in use neither applies nor stores it again.
  if (GF::Localization && GF::Localization->GetLanguage() == language) return;
  languageSwitch_.Apply(language);
  ShowLanguage();
}

void SettingDialog::OnButtonClick(UIFormBase& sender, const std::string& btId) {
  UIFormBase::OnButtonClick(sender, btId);
  if (btId == "RATE_US") {
    if (GF::AD) GF::AD->OpenAppstore();
  } else if (btId == "HOME") {
    Back2Home();
    if (GF::UI) UIExtension::HideUIForm(*GF::UI, SerialId());
  }
  // Tags and languages are paired by index, and ShowLanguage matches the buttons to the same
  // order, so the three lists must be changed together.
  for (size_t i = 0; i < std::size(kLanguageTags); ++i) {
    if (btId == kLanguageTags[i]) OnClickLanguage(kLanguages[i]);
  }
}

void SettingDialog::Back2Home() {
  // The step is null when the current procedure does not offer it; "HOME" then just hides the
  // dialog.
  if (BackHomeStep* step = CurrentProcedureStep<BackHomeStep>()) step->BackHome();
}

// The off look is updated before the test for GF::Setting, so the picture follows the toggle even
// when nothing can be stored. An index above 1 changes the look alone.
void SettingDialog::OnSettingToggle(int tgIdx, bool isOn) {
  const bool mute = !isOn;
  if (tgIdx >= 0 && static_cast<size_t>(tgIdx) < settingTgs.size() && settingTgs[tgIdx]) {
    if (eng::Graphic* off = settingTgs[tgIdx]->TargetGraphic()) off->SetEnabled(mute);
  }
  if (!GF::Setting) return;
  if (tgIdx == 1) {
    SettingExtension::SetMediaMute(*GF::Setting, Const::SoundGroup::Vibrate, mute);
  } else if (tgIdx == 0) {
    SettingExtension::SetMediaMute(*GF::Setting, Const::SoundGroup::Sound, mute);
    SettingExtension::SetMediaMute(*GF::Setting, Const::SoundGroup::Music, mute);
  }
}

// The first tap after a pause sets the count to 0. Six more, each within clickInterval (0.4 s by
// default) of the one before, raise it to 6, which exceeds kDebuggerTaps (5), flips the window and
// starts the count again.
void SettingDialog::OnClickVersionText() {
  const float now = Now();
  if (now - lastClickTime_ <= clickInterval) {
    ++clickCount_;
    if (clickCount_ > kDebuggerTaps) {
      if (GF::Debugger) GF::Debugger->SetActiveWindow(!GF::Debugger->ActiveWindow());
      clickCount_ = 0;
    }
  } else {
    clickCount_ = 0;
  }
  // Moved on by slow and quick taps alike, so the interval is measured from tap to tap and not
  // from the start of the series.
  lastClickTime_ = now;
}

}  // namespace game
