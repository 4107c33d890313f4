// PointerListener: pointer events of a node's rect as UI events, for game code that reacts to a tap,
// a drag or a release on an area without a button (a tap counter, a touch pad).
#pragma once

#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_event.h"

namespace eng {

class PointerListener : public Component, public PointerHandler {
 public:
  UiEvent<const PointerEvent&>& OnDown() { return down_; }
  UiEvent<const PointerEvent&>& OnDragged() { return drag_; }
  UiEvent<const PointerEvent&>& OnUp() { return up_; }
  UiEvent<const PointerEvent&>& OnClick() { return click_; }

  void OnPointerDown(const PointerEvent& e) override { down_.Invoke(e); }
  void OnDrag(const PointerEvent& e) override { drag_.Invoke(e); }
  void OnPointerUp(const PointerEvent& e) override { up_.Invoke(e); }
  void OnPointerClick(const PointerEvent& e) override { click_.Invoke(e); }

 private:
  UiEvent<const PointerEvent&> down_, drag_, up_, click_;
};

}  // namespace eng
