// A toast: a short text that fades in, sizes itself to at most 500 units wide and closes itself (with
// its close animation) after its duration of real time. Opened through UIExtension::ShowToast with
// "content" (required: a toast without it closes at once) and "duration" in seconds (the instance
// keeps its previous duration, 2 s at first, when absent).
#pragma once

#include "engine/core/ref.h"
#include "game/ui/ui_form_base.h"

namespace eng {
class LayoutElement;
class Text;
}  // namespace eng

namespace game {

class ToastTips : public UIFormBase {
 public:
  static constexpr float maxWidth = 500.0f;
  static constexpr float kDefaultDuration = 2.0f;
  static constexpr float kFadeInSeconds = 0.4f;
  // Makes "ToastTips" placeable in templates.
  static void RegisterComponent(eng::ComponentRegistry& registry);

  eng::Text* ToastText() const { return toastText_.Get(); }
  eng::LayoutElement* ToastElement() const { return toastEle_.Get(); }
  float Duration() const { return duration_; }

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;

 private:
  eng::Routine LayoutAndHide();

  eng::Ref<eng::Text> toastText_;
  eng::Ref<eng::LayoutElement> toastEle_;
  float duration_ = kDefaultDuration;
};

}  // namespace game
