/*
 * Shows and hides views placed in the start scene, reached by other code through GF::BuiltinView.
 * The views are scene references that may be null, so nearly every method checks its node first
 * and quietly does nothing without it. The splash fade is spread over frames: HideSplash arms a
 * countdown and Update runs it down. ShowTips rewires one shared dialog on each call.
 */
#include "game/core/builtin_view_component.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text.h"
#include "game/core/gf.h"

namespace game {
namespace {

void SetActive(const eng::Ref<eng::Node>& node, bool active) {
  if (eng::Node* n = node.Get()) n->SetActive(active);
}

// The unsigned char parameter matters: std::toupper is undefined for negative values, which the
// bytes of non-ASCII text can be where char is signed.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

eng::Text* TextAt(eng::Node& dialog, const char* path) {
  eng::Node* n = dialog.Find(path);
  return n ? n->GetComponent<eng::Text>() : nullptr;
}

}  // namespace

void BuiltinViewComponent::Awake() {
  fw::FrameworkComponent::Awake();
  GF::BuiltinView = this;
}

void BuiltinViewComponent::OnDestroy() {
  // Cleared only while it still points here, so destroying an older instance cannot unregister a
  // newer one.
  if (GF::BuiltinView == this) GF::BuiltinView = nullptr;
  fw::FrameworkComponent::OnDestroy();
}

void BuiltinViewComponent::Start() {
  SetActive(splashNode, false);
  SetActive(loadingNode, false);
  SetActive(adLoadingMask, false);
  if (eng::Joystick* j = mJoystick.Get()) j->SetOpacity(0.0f);
}

void BuiltinViewComponent::Update() {
  if (splashFadeLeft_ <= 0.0f) return;
  // Unscaled time keeps the fade running while the game is paused or slowed.
  splashFadeLeft_ -= GetTime().UnscaledDeltaTime();
  if (splashFadeLeft_ <= 0.0f) {
    // Full opacity is restored before hiding, so the next activation does not start out
    // transparent.
    SetSplashAlpha(1.0f);
    SetActive(splashNode, false);
    return;
  }
  // The divisor is never zero here: HideSplash starts the countdown only with a positive duration.
  // With a 0.5 s fade and 0.4 s left, alpha is 0.8.
  SetSplashAlpha(splashFadeLeft_ / splashFade_);
}

bool BuiltinViewComponent::EnableJoystick() const {
  eng::Joystick* j = mJoystick.Get();
  return j && j->GetNode().ActiveSelf();
}

void BuiltinViewComponent::SetEnableJoystick(bool enable) {
  eng::Joystick* j = mJoystick.Get();
  if (!j) return;
  j->SetEnabled(enable);
  j->SetOpacity(enable ? 1.0f : 0.0f);
}

bool BuiltinViewComponent::IsAdLoading() const {
  eng::Node* n = adLoadingMask.Get();
  return n && n->ActiveSelf();
}

void BuiltinViewComponent::ShowLoading() { SetActive(loadingNode, true); }

void BuiltinViewComponent::HideLoading() { SetActive(loadingNode, false); }

void BuiltinViewComponent::SetSplashAlpha(float alpha) {
  eng::Node* n = splashNode.Get();
  if (!n) return;
  if (auto* group = n->GetComponent<eng::CanvasGroup>()) group->SetAlpha(alpha);
}

void BuiltinViewComponent::ShowSplash(float /*duration*/) {
  // Cancels a running fade, which would otherwise hide the splash again.
  splashFadeLeft_ = 0.0f;
  SetSplashAlpha(1.0f);
  SetActive(splashNode, true);
}

void BuiltinViewComponent::HideSplash(float duration) {
  eng::Node* n = splashNode.Get();
  if (!n || !n->ActiveSelf()) return;
  if (duration <= 0.0f) {
    n->SetActive(false);
    return;
  }
  splashFade_ = duration;
  // A call during a fade restarts it from full opacity.
  splashFadeLeft_ = duration;
}

void BuiltinViewComponent::ShowTips(const std::string& title, const std::string& content,
                                    const std::string& yesBtnTitle, const std::string& noBtnTitle,
                                    std::function<void()> yesCb, std::function<void()> noCb) {
  eng::Node* dialog = tipsDialog.Get();
  if (!dialog) {
    eng::Log::Error("The tips dialog is missing from the start scene.");
    return;
  }
  // Checked before the dialog shows: without both buttons it could never be closed.
  std::vector<eng::Button*> buttons = dialog->GetComponentsInChildren<eng::Button>(true);
  if (buttons.size() < 2) {
    eng::Log::Error("The tips dialog needs a no and a yes button; '{}' is not shown.", title);
    return;
  }
  dialog->SetActive(true);
  const int shown = ++tipsShown_;
  // This must precede setUp, which hides a button without a callback; otherwise neither button
  // would show.
  if (!yesCb && !noCb) yesCb = [this] { HideTips(); };
  auto setUp = [this, shown](eng::Button* button, const std::string& label, std::function<void()> callback) {
    button->GetNode().SetActive(static_cast<bool>(callback));
    if (auto* text = button->GetNode().GetComponentInChildren<eng::Text>(true)) text->SetText(label);
    // The buttons are reused, so callbacks of earlier tips would also fire if left attached.
    button->OnClick().RemoveAllListeners();
    if (!callback) return;
    button->OnClick().AddListener([this, callback, shown] {
      callback();
      // A callback that showed new tips (a retry that failed at once) keeps them up.
      if (tipsShown_ == shown) HideTips();
    });
  };
  // Child order decides the roles: first is no, second is yes.
  setUp(buttons[0], noBtnTitle, std::move(noCb));
  setUp(buttons[1], yesBtnTitle, std::move(yesCb));

  if (eng::Text* t = TextAt(*dialog, "DialogBG/Title")) t->SetText(Upper(title));
  if (eng::Text* c = TextAt(*dialog, "DialogBG/Content")) c->SetText(content);
}

void BuiltinViewComponent::HideTips() { SetActive(tipsDialog, false); }

}  // namespace game
