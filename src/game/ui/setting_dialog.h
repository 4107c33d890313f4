// The settings dialog over the menu or the HUD: toggle 0 switches sound and music together, toggle 1
// vibration (the toggle's target graphic, its "off" look, shows while muted); "RATE_US" opens the
// store page, "HOME" leaves a running level for the menu. Six quick taps on the version line switch
// the on-screen debugger window.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/ui/ui_form_base.h"

namespace eng {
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

  int ClickCount() const { return clickCount_; }

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnButtonClick(UIFormBase& sender, const std::string& btId) override;

  void Back2Home();
  void OnSettingToggle(int tgIdx, bool isOn);
  void OnClickVersionText();

 private:
  // Real time: the dialog pauses a running level, and taps must still be told quick from slow.
  float Now() const;

  int clickCount_ = 0;
  float lastClickTime_ = 0.0f;
};

}  // namespace game
