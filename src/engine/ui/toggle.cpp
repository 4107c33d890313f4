/*
 * Keeps an on/off state and mirrors it into two optional visuals, a graphic faded in or out and a
 * knob moved between the track's ends; both are refreshed before listeners run.
 */
#include "engine/ui/toggle.h"

#include <cmath>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace eng {

void Toggle::SetIsOn(bool on) {
  if (isOn_ == on) return;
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

void Toggle::SetKnob(RectTransform* knob) {
  knob_.Reset(knob);
  // Only the distance is kept, since its sign follows the state: a knob placed at x = -4 sits at
  // -4 from the right end while on, +4 from the left while off.
  if (knob) knobInset_ = std::abs(knob->AnchoredPosition().x);
  PlaceKnob();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.Get()) g->SetFadeAlpha(isOn_ ? 1.0f : 0.0f);
  PlaceKnob();
}

void Toggle::PlaceKnob() {
  RectTransform* knob = knob_.Get();
  if (!knob) return;
  const float end = isOn_ ? 1.0f : 0.0f;
  knob->SetAnchors({end, knob->AnchorMin().y}, {end, knob->AnchorMax().y});
  knob->SetPivot({end, knob->Pivot().y});
  knob->SetAnchoredPosition({isOn_ ? -knobInset_ : knobInset_, knob->AnchoredPosition().y});
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

}  // namespace eng
