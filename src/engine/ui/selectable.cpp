/*
 * Turns pointer events and interactability into one selection state and fades the target graphic's
 * tint to that state's colour. Handlers and setters change the flags, then call StartTint, which
 * records the state shown and both ends of the fade; Update moves the tint between them. Update
 * also compares State with the recorded one, so a change in a canvas group starts a fade without
 * any event.
 */
#include "engine/ui/selectable.h"

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace eng {

void Selectable::Awake() {
  if (!target_) target_.Reset(GetNode().GetComponent<Graphic>());
}

void Selectable::SetInteractable(bool v) {
  if (interactable_ == v) return;
  interactable_ = v;
  // Otherwise a press cut short here would still count once the widget is interactable again.
  if (!v) pressed_ = false;
  StartTint(false);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::EffectOn(GetNode()).interactable; }

void Selectable::SetTargetGraphic(Graphic* g) {
  // The graphic being let go would otherwise keep its last state tint.
  if (Graphic* old = target_.Get(); old && old != g) old->SetTransitionTint(eng::Color::White());
  target_.Reset(g);
  StartTint(true);
}

SelectionState Selectable::State() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  // Dragging off a pressed widget shows Normal; dragging back before the release shows Pressed
  // again.
  if (pressed_ && hovered_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

eng::Color Selectable::StateColor(SelectionState s) const {
  switch (s) {
    case SelectionState::Highlighted:
      return colors_.highlighted;
    case SelectionState::Pressed:
      return colors_.pressed;
    case SelectionState::Disabled:
      return colors_.disabled;
    case SelectionState::Normal:
      break;
  }
  return colors_.normal;
}

void Selectable::StartTint(bool instant) {
  shownState_ = State();
  Graphic* g = target_.Get();
  // Starting from the graphic's present tint keeps an interrupted fade from jumping.
  tintFrom_ = g ? g->TransitionTint() : eng::Color::White();
  tintTo_ = StateColor(shownState_);
  tintElapsed_ = 0.0f;
  if ((instant || colors_.fadeDuration <= 0.0f) && g) {
    g->SetTransitionTint(tintTo_);
    // Equal ends tell Update that no fade is left to run.
    tintFrom_ = tintTo_;
  }
}

void Selectable::OnPointerEnter(const PointerEvent&) {
  hovered_ = true;
  StartTint(false);
}

void Selectable::OnPointerExit(const PointerEvent&) {
  hovered_ = false;
  StartTint(false);
}

void Selectable::OnPointerDown(const PointerEvent&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  // Without this, a press with no enter event before it would not show as Pressed.
  hovered_ = true;
  StartTint(false);
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pressed_ = false;
  StartTint(false);
}

void Selectable::OnEnable() { StartTint(true); }

void Selectable::OnDisable() {
  hovered_ = false;
  pressed_ = false;
}

void Selectable::Update() {
  // Canvas groups above may change at any time; follow them.
  if (State() != shownState_) StartTint(false);
  Graphic* g = target_.Get();
  if (!g || tintFrom_ == tintTo_) return;
  tintElapsed_ += GetTime().UnscaledDeltaTime();
  const float t = colors_.fadeDuration > 0.0f ? tintElapsed_ / colors_.fadeDuration : 1.0f;
  g->SetTransitionTint(eng::Color::Lerp(tintFrom_, tintTo_, t));
  if (t >= 1.0f) tintFrom_ = tintTo_;
}

}  // namespace eng
