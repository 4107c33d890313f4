/*
 * Shows a short message that measures itself and then goes away. OnInit finds the text and its
 * layout element, OnOpen starts the fade-in and applies the parameters, and LayoutAndHide finishes
 * the job at the end of the frame by setting the width and starting the hide timer.
 */
#include "game/ui/toast_tips.h"

#include <algorithm>

#include "engine/assets/component_registry.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_manager.h"
#include "game/ui/ui_extension.h"

namespace game {

void ToastTips::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<ToastTips>("ToastTips", [](ToastTips& c, eng::FieldReader& f) { UIFormBase::ReadFields(c, f); });
}

void ToastTips::OnInit(const std::any& userData) {
  UIFormBase::OnInit(userData);
  eng::Text* text = GetNode().GetComponentInChildren<eng::Text>(true);
  toastText_.Reset(text);
  if (text) {
    eng::LayoutElement* element = text->GetNode().GetComponent<eng::LayoutElement>();
    // Added when the template has none, because LayoutAndHide sets the width through it.
    if (!element) element = text->GetNode().AddComponent<eng::LayoutElement>();
    toastEle_.Reset(element);
  }
  duration_ = kDefaultDuration;
}

void ToastTips::OnOpen(const std::any& userData) {
  UIFormBase::OnOpen(userData);
  if (eng::CanvasGroup* group = GetCanvasGroup()) {
    group->SetAlpha(0.0f);
    // The tween's functions hold a checked reference, so they do nothing harmful if the group goes
    // away during the fade.
    eng::Ref<eng::CanvasGroup> target(group);
    eng::TweenManager::Of(GetWorld())
        .To<float>([target] { return target ? target->Alpha() : 0.0f; },
                   [target](float a) {
                     if (target) target->SetAlpha(a);
                   },
                   1.0f, kFadeInSeconds)
        .SetTarget(this);
  }
  // Off until the new text is measured, so a width set for an earlier message does not apply to
  // this one.
  if (eng::LayoutElement* element = toastEle_.Get()) element->SetEnabled(false);

  const std::string* content = Parms().Find(UIParmKey::content);
  if (!content) {
    // Closed directly, and the return keeps the layout routine and its hide timer from starting.
    if (fw::UIManager* ui = Manager()) ui->CloseUIForm(*GetUIForm());
    return;
  }
  if (const float* duration = Parms().Find(UIParmKey::duration)) duration_ = *duration;
  if (eng::Text* text = toastText_.Get()) text->SetText(*content);
  StartRoutine(LayoutAndHide());
}

eng::Routine ToastTips::LayoutAndHide() {
  co_await eng::EndOfFrame{};
  if (eng::LayoutElement* element = toastEle_.Get()) {
    element->SetEnabled(true);
    const float width = toastText_ ? toastText_->PreferredWidth() : 0.0f;
    // The text's own width up to the limit: 320 stays 320, while 740 becomes 500 units.
    element->SetPreferredWidth(std::min(maxWidth, width));
  }
  // Taken now, because the instance may be opened again under another id before the timer ends.
  // HideUIForm ignores an id that is no longer open, so an old timer does not close a newer toast.
  const int serialId = SerialId();
  eng::Ref<ToastTips> self(this);
  eng::TweenManager::Of(GetWorld())
      .CreateSequence()
      .AppendInterval(duration_)
      .AppendCallback([self, serialId] {
        if (!self) return;
        if (fw::UIManager* ui = self->Manager()) UIExtension::HideUIForm(*ui, serialId);
      })
      .SetUnscaled()
      .SetTarget(this);
}

}  // namespace game
