/*
 * Flips a stored flag on click and mirrors it in a graphic's fade alpha.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace eng {

void Toggle::SetIsOn(bool on) {
  if (isOn_ == on) return;
  // Stored and shown before the event, so listeners read the new state, and one that sets the same
  // state again ends at the check above.
  isOn_ = on;
  ShowGraphic();
  onValueChanged_.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::SetCheckGraphic(Graphic* g) {
  graphic_.Reset(g);
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.Get()) g->SetFadeAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

}  // namespace eng
