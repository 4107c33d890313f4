// Slider: a value between a minimum and a maximum, shown by a fill rect that grows from one end and a
// handle at the value's place. Pressing or dragging on it sets the value from the pointer's place
// along the handle's (or else the fill's) parent rect.
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  float MinValue() const { return min_; }
  void SetMinValue(float v);
  float MaxValue() const { return max_; }
  void SetMaxValue(float v);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool v);
  float Value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 between the minimum and the maximum.
  float NormalizedValue() const;
  void SetNormalizedValue(float v);
  SliderDirection Direction() const { return direction_; }
  void SetDirection(SliderDirection d);

  RectTransform* FillRect() const { return fill_.Get(); }
  void SetFillRect(RectTransform* rt);
  RectTransform* HandleRect() const { return handle_.Get(); }
  void SetHandleRect(RectTransform* rt);

  UiEvent<float>& OnValueChanged() { return onValueChanged_; }

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEnable() override;

 private:
  float Clamped(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(const PointerEvent& e);

  float min_ = 0.0f;
  float max_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<RectTransform> fill_;
  Ref<RectTransform> handle_;
  UiEvent<float> onValueChanged_;
};

}  // namespace eng
