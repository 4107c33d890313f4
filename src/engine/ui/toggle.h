// Toggle: an on/off selectable. A click flips it; its graphic (a checkmark) shows while it is on.
// A switch has a knob instead: a rect that stays drawn in both states and sits at the right end of
// the track while on, at the left end while off, as far in from the end as the template placed it.
// Listeners hear every change of state, from a click or from SetIsOn.
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

class RectTransform;

class Toggle : public Selectable {
 public:
  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // Shown while on (its fade alpha); the target graphic is the one that takes the state tint.
  Graphic* CheckGraphic() const { return graphic_.Get(); }
  void SetCheckGraphic(Graphic* g);
  RectTransform* Knob() const { return knob_.Get(); }
  void SetKnob(RectTransform* knob);
  UiEvent<bool>& OnValueChanged() { return onValueChanged_; }

  void OnPointerClick(const PointerEvent&) override;
  void OnEnable() override;

 private:
  void ShowGraphic();
  void PlaceKnob();

  bool isOn_ = true;
  Ref<Graphic> graphic_;
  Ref<RectTransform> knob_;
  float knobInset_ = 0.0f;
  UiEvent<bool> onValueChanged_;
};

}  // namespace eng
