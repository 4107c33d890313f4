// What a UI component implements to receive the pointer. The event system finds, for the top-most
// raycast target under the pointer, the nearest handler on its node or above it; that handler gets
// the press, the drags while held, the release and (released over the same handler) the click.
#pragma once

#include "engine/core/math.h"

namespace eng {

struct PointerEvent {
  Vec2 position{0.0f};       // screen pixels, lower-left origin
  Vec2 delta{0.0f};          // since the previous event of this press
  Vec2 pressPosition{0.0f};  // where the press began
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
};

}  // namespace eng
