// InputPad: a horizontal touch pad of the interface. Dragging across it moves Herizontal towards the
// drag's horizontal step (clamped to maxValue); releasing it eases the value back to 0. The most
// recently created pad is InputPad::Instance(). The node needs a raycast target (an image) so the
// pointer finds it.
#pragma once

#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_handler.h"

namespace game {

class InputPad : public eng::Component, public eng::PointerHandler {
 public:
  float maxValue = 1.0f;

  static InputPad* Instance();

  float Herizontal() const { return herizontal_; }
  void SetHerizontal(float value) { herizontal_ = value; }

  void OnTouchMove(const eng::PointerEvent& eventData);
  void OnTouchCancel(const eng::PointerEvent& eventData);
  // Tweens Herizontal to 0 over |Herizontal| x 0.2 seconds, linearly.
  void SmoothCancel();

  void Awake() override;
  void OnDestroy() override;
  void OnDrag(const eng::PointerEvent& e) override { OnTouchMove(e); }
  void OnPointerUp(const eng::PointerEvent& e) override { OnTouchCancel(e); }

 private:
  float herizontal_ = 0.0f;
  eng::Tween cancelTween_;
};

}  // namespace game
