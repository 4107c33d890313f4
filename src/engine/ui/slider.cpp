/*
 * Keeps a value within two limits and turns it into anchors for the fill and handle, and turns
 * pointer positions back into a value. Value changes go through Set, which clamps, stores, redraws
 * and then notifies, so listeners see the slider already up to date. Pointer input takes the same
 * path by way of the normalized value, with the direction applied at both ends of the trip.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_geometry.h"

namespace eng {
namespace {

int Axis(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom ? 1 : 0; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

}  // namespace

float Slider::Clamped(float v) const {
  // std::clamp needs its bounds in order, so sorting them lets the minimum lie above the maximum.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
  // Set returns early when the value stays the same, yet its place between the limits has moved,
  // so the anchors are redone here.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  const float c = Clamped(v);
  if (c == value_) return;
  value_ = c;
  UpdateVisuals();
  if (notify) onValueChanged_.Invoke(value_);
}

float Slider::NormalizedValue() const {
  if (max_ == min_) return 0.0f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

// Also works for limits that run backwards: from 10 to 0, an input of 0.25 gives 7.5, which
// NormalizedValue maps back to 0.25.
void Slider::SetNormalizedValue(float v) { SetValue(min_ + (max_ - min_) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::SetDirection(SliderDirection d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rt) {
  fill_.Reset(rt);
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
  handle_.Reset(rt);
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int axis = Axis(direction_);
  const bool reversed = Reversed(direction_);
  const float n = NormalizedValue();
  if (RectTransform* fill = fill_.Get()) {
    Vec2 lo = fill->AnchorMin(), hi = fill->AnchorMax();
    // At n = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed; the other axis keeps its
    // anchors.
    lo[axis] = reversed ? 1.0f - n : 0.0f;
    hi[axis] = reversed ? 1.0f : n;
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handle_.Get()) {
    Vec2 lo = handle->AnchorMin(), hi = handle->AnchorMax();
    lo[axis] = hi[axis] = reversed ? 1.0f - n : n;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::SetFromPointer(const PointerEvent& e) {
  if (!IsInteractable()) return;
  const RectTransform* area = nullptr;
  if (RectTransform* h = handle_.Get()) area = h->ParentRect();
  if (!area) {
    if (RectTransform* f = fill_.Get()) area = f->ParentRect();
  }
  if (!area) area = GetNode().GetComponent<RectTransform>();
  if (!area) return;
  Vec2 local;
  if (!ScreenToLocalPoint(area->GetNode(), e.position, local)) return;
  const int axis = Axis(direction_);
  const UiRect r = area->Rect();
  const float length = r.Size()[axis];
  if (length <= 0.0f) return;
  // With the rect starting at -50 and 200 long, a local position of 0 gives 0.25, or 0.75 once
  // reversed.
  float n = std::clamp((local[axis] - r.Min()[axis]) / length, 0.0f, 1.0f);
  if (Reversed(direction_)) n = 1.0f - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  SetFromPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e); }

}  // namespace eng
