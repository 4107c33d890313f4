/*
 * Runs one game form from its first set-up to its closing. OnInit prepares the canvas, canvas
 * group, texts and button listeners that the later steps rely on; OnOpen then takes the opening's
 * parameters and starts the opening animation. Input stays locked from there until
 * OnUIShowComplete. A close click or the back key goes through OnClickClose to UIExtension, while
 * CloseUIAnim locks the form, fades it if asked and has the manager close it. One tween, fade_,
 * serves both directions, and callbacks that may run late hold a Ref to the form and test it
 * first.
 */
#include "game/ui/ui_form_base.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_focus.h"
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/const.h"
#include "game/core/gf.h"
#include "game/data/localization_extension.h"
#include "game/ui/ui_extension.h"

namespace game {

namespace {
constexpr std::string_view kClickSound = "ui_click.wav";
}  // namespace

void UIFormBase::ReadFields(UIFormBase& form, eng::FieldReader& fields) {
  fields.NodeRef("topBar", [&form](eng::Node* node) { form.SetTopBar(eng::RectTransform::Of(*node)); });
  fields.NodeRef("defaultFocus", [&form](eng::Node* node) {
    eng::Selectable* widget = node->GetComponent<eng::Selectable>();
    if (!widget)
      eng::Log::Warning("Default focus '{}' of form '{}' is no button.", node->Name(), form.GetNode().Name());
    // A null widget is stored as well, so after the warning the form simply has no default focus.
    form.SetDefaultFocus(widget);
  });
  form.SetKeysSteer(fields.Bool("keysSteer", false));
  form.SetFocusOnFirstMove(fields.Bool("focusOnFirstMove", false));
}

void UIFormBase::RegisterComponents(eng::ComponentRegistry& registry) {
  registry.Register<UIStringKey>("UIStringKey", [](UIStringKey& c, eng::FieldReader& f) { c.SetKey(f.String("key")); });
}

eng::RectTransform* UIFormBase::TopBar() const { return topBar_.Get(); }
void UIFormBase::SetTopBar(eng::RectTransform* bar) { topBar_.Reset(bar); }
eng::Canvas* UIFormBase::UICanvas() const { return uiCanvas_.Get(); }
void UIFormBase::SetUICanvas(eng::Canvas* canvas) { uiCanvas_.Reset(canvas); }
eng::CanvasGroup* UIFormBase::GetCanvasGroup() const { return canvasGroup_.Get(); }

bool UIFormBase::Interactable() const {
  const eng::CanvasGroup* group = canvasGroup_.Get();
  return group && group->Interactable();
}

void UIFormBase::SetInteractable(bool interactable) {
  if (eng::CanvasGroup* group = canvasGroup_.Get()) group->SetInteractable(interactable);
}

int UIFormBase::SerialId() const { return GetUIForm() ? GetUIForm()->SerialId() : -1; }

fw::UIManager* UIFormBase::Manager() const { return GetUIForm() ? GetUIForm()->Manager() : nullptr; }

eng::Selectable* UIFormBase::DefaultFocus() const { return defaultFocus_.Get(); }
void UIFormBase::SetDefaultFocus(eng::Selectable* widget) { defaultFocus_.Reset(widget); }

// Keys that steer the game must not also move the focus, hence navigable is the inverse of
// keysSteer_.
eng::FocusScope UIFormBase::FocusScope() {
  return {.root = &GetNode(),
          .preferred = defaultFocus_.Get(),
          .navigable = !keysSteer_,
          .focusOnFirstMove = focusOnFirstMove_};
}

void UIFormBase::OnInit(const std::any& userData) {
  fw::UIFormLogic::OnInit(userData);
  eng::Node& node = GetNode();
  eng::Canvas* canvas = node.GetComponent<eng::Canvas>();
  if (!canvas) canvas = node.AddComponent<eng::Canvas>();
  uiCanvas_.Reset(canvas);
  eng::CanvasGroup* group = node.GetComponent<eng::CanvasGroup>();
  if (!group) group = node.AddComponent<eng::CanvasGroup>();
  canvasGroup_.Reset(group);

  eng::RectTransform* rect = eng::RectTransform::Of(node);
  // Anchors at the parent's two corners with no offset and no extra size make the form exactly as
  // large as its parent, whatever size the template was saved with.
  rect->SetAnchors(eng::Vec2(0.0f), eng::Vec2(1.0f));
  rect->SetAnchoredPosition(eng::Vec2(0.0f));
  rect->SetSizeDelta(eng::Vec2(0.0f));
  node.SetLocalPosition(eng::Vec3(0.0f));
  // The engine's event system hit-tests every canvas itself, so no extra raycaster is needed here.

  InitLocalization();
  AdaptHoleScreen();
  BindTemplateButtons();
}

// Adds listeners without removing earlier ones, so it must run once per form; a second run would
// make each click act twice.
void UIFormBase::BindTemplateButtons() {
  for (eng::Button* button : GetNode().GetComponentsInChildren<eng::Button>(true)) {
    const std::string tag = button->GetNode().Tag();
    if (tag.empty() || tag == "Untagged") continue;
    eng::Ref<UIFormBase> self(this);
    if (tag == kCloseButtonTag) {
      button->OnClick().AddListener([self] {
        if (self) self->OnClickClose();
      });
    } else {
      button->OnClick().AddListener([self, tag] {
        if (self) self->ClickUIButton(tag);
      });
    }
  }
}

void UIFormBase::InitLocalization() {
  // Noted before the early returns, so that a form without keyed texts also counts as up to date
  // and OnOpen does not call OnLanguageChanged at every opening.
  if (GF::Localization) localizedIn_ = GF::Localization->GetLanguage();
  const std::vector<UIStringKey*> keys = GetNode().GetComponentsInChildren<UIStringKey>(true);
  if (keys.empty()) return;
  if (!GF::Localization) {
    eng::Log::Warning("No localization to fill the texts of UI form '{}'.", GetNode().Name());
    return;
  }
  for (UIStringKey* key : keys) {
    if (eng::Text* text = key->GetNode().GetComponent<eng::Text>()) {
      text->SetText(LocalizationExtension::GetLocalString(*GF::Localization, key->Key()));
    }
  }
}

void UIFormBase::OnLanguageChanged() { InitLocalization(); }

void UIFormBase::AdaptHoleScreen() {
  eng::RectTransform* bar = topBar_.Get();
  if (!bar) return;
  const eng::Screen& screen = GetWorld().GetScreen();
  // The inset is all the height that the safe area leaves out: a screen 2400 high with a safe area
  // of 2300 gives 100, and the bar's y becomes -100. The value is set, not added, so a repeated
  // call does not push the bar further down.
  const float notch = static_cast<float>(screen.Height()) - screen.GetSafeArea().height;
  if (notch < 1.0f) return;
  bar->SetAnchoredPosition(eng::Vec2(bar->AnchoredPosition().x, -notch));
}

void UIFormBase::OnOpen(const std::any& userData) {
  fw::UIFormLogic::OnOpen(userData);
  // A form that was closed during a language change still holds the old texts, so it catches up
  // here before its animation starts.
  if (GF::Localization && GF::Localization->GetLanguage() != localizedIn_) OnLanguageChanged();
  const UIParmsPtr* parms = std::any_cast<UIParmsPtr>(&userData);
  uiParms_ = parms ? *parms : nullptr;
  // Forms are opened through UIExtension::ShowUIForm, which supplies these; a bare opening gets the
  // plain defaults rather than a failure.
  const UIParmMap& p = Parms();
  if (eng::Canvas* canvas = uiCanvas_.Get()) {
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(p.Get(UIParmKey::SortOrder, 0));
  }
  // The lock must come before OpenUIAnim: without a fade the callback runs inside that call and
  // unlocks the form at once, and a lock set afterwards would stay on.
  SetInteractable(false);
  OpenUIAnim(p.Get(UIParmKey::OpenAnimType, 0), [this] { OnUIShowComplete(); });
  isOnEscape_ = p.Get(UIParmKey::EscapeClose, false);
  // Runs right after the animation has started, so with a fade the form is not yet interactable
  // here.
  if (const UIFormCallback* onShow = p.Find(UIParmKey::OnShow); onShow && *onShow) (*onShow)(*this);
}

UIFormBase* UIFormBase::Of(const fw::UIForm* form) { return form ? dynamic_cast<UIFormBase*>(form->Logic()) : nullptr; }

const UIParmMap& UIFormBase::Parms() const {
  // Static, so the returned reference stays valid after the call; forms without parameters share
  // it.
  static const UIParmMap none;
  return uiParms_ ? *uiParms_ : none;
}

void UIFormBase::OnUIShowComplete() { SetInteractable(true); }

void UIFormBase::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  fw::UIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
  if (!isOnEscape_ || !GetWorld().GetInput().BackPressed()) return;
  fw::UIManager* ui = Manager();
  // Several open forms may allow the back key; the comparison with the top id lets just the
  // uppermost one answer the press.
  if (ui && UIExtension::GetTopUIFormId(*ui) == SerialId()) OnClickClose();
}

void UIFormBase::OnClose(bool isShutdown, const std::any& userData) {
  // Ends a fade still running, which DoFadeAnim registered with this form as its target, so that
  // it does not go on changing the alpha of a closed form.
  eng::TweenManager::Of(GetWorld()).Kill(this);
  // Opened again, a form starts from its default widget, not where it was left.
  if (eng::UiFocus* focus = eng::UiFocus::Find(GetWorld())) focus->Forget(&GetNode());
  if (!isShutdown && uiParms_) {
    if (const UIAction* onHide = uiParms_->Find(UIParmKey::OnHide); onHide && *onHide) {
      (*onHide)();
    }
  }
  fw::UIFormLogic::OnClose(isShutdown, userData);
}

void UIFormBase::OpenUIAnim(int style, std::function<void()> onAnimComplete) {
  if (!canvasGroup_ || style != 1) {
    if (onAnimComplete) onAnimComplete();
    return;
  }
  DoFadeAnim(0.0f, 1.0f, kOpenFadeSeconds, std::move(onAnimComplete));
}

void UIFormBase::CloseUIAnim(std::function<void()> onAnimComplete) {
  if (!canvasGroup_) return;
  SetInteractable(false);
  eng::Ref<UIFormBase> self(this);
  auto close = [self, onAnimComplete = std::move(onAnimComplete)] {
    if (!self) return;
    fw::UIForm* form = self->GetUIForm();
    // The form may have been closed by other means during the fade, so it is closed only if the
    // manager still knows it. The callback runs either way.
    if (fw::UIManager* ui = self->Manager(); ui && ui->IsValidUIForm(form)) ui->CloseUIForm(*form);
    if (onAnimComplete) onAnimComplete();
  };
  const int style = Parms().Get(UIParmKey::CloseAnimType, 0);
  if (style == 1) {
    DoFadeAnim(1.0f, 0.0f, kCloseFadeSeconds, std::move(close));
  } else {
    close();
  }
}

void UIFormBase::DoFadeAnim(float start, float end, float seconds, std::function<void()> onComplete) {
  eng::CanvasGroup* group = canvasGroup_.Get();
  if (!group) return;
  // The old tween has to stop before the new start value is set, or both would write the alpha.
  fade_.Kill();
  group->SetAlpha(start);
  eng::Ref<eng::CanvasGroup> target(group);
  eng::Ref<UIFormBase> self(this);
  // The tween runs from the current alpha, set to start above, to end. Its target is this form,
  // which lets OnClose kill it.
  fade_ = eng::TweenManager::Of(GetWorld())
              .To<float>([target] { return target ? target->Alpha() : 0.0f; },
                         [target](float a) {
                           if (target) target->SetAlpha(a);
                         },
                         end, seconds)
              .SetEase(eng::Ease::InOutFlash)
              .SetTarget(this)
              .SetUnscaled()
              .OnComplete([self, onComplete = std::move(onComplete)] {
                if (!self) return;
                fw::UIManager* ui = self->Manager();
                if (ui && ui->IsValidUIForm(self->GetUIForm()) && onComplete) onComplete();
              });
}

void UIFormBase::OnClickClose() {
  UIExtension::PlayEffect(kClickSound);
  if (fw::UIManager* ui = Manager()) UIExtension::HideUIForm(*ui, SerialId());
}

void UIFormBase::ClickUIButton(const std::string& btTag) {
  UIExtension::PlayEffect(kClickSound);
  OnButtonClick(*this, btTag);
}

void UIFormBase::OnButtonClick(UIFormBase& sender, const std::string& btId) {
  if (const UIButtonClickCallback* cb = Parms().Find(UIParmKey::OnButtonClick); cb && *cb) (*cb)(sender, btId);
}

}  // namespace game
