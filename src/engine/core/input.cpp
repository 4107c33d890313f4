#include "engine/core/input.h"

namespace eng {

void Input::BeginFrame() {
  pointerDown_ = false;
  pointerUp_ = false;
  changedThisFrame_ = false;
  backPressed_ = false;
  submitPressed_ = false;
  focusStep_ = 0;
  std::vector<PointerEvent> waiting;
  waiting.swap(pending_);
  for (const PointerEvent& e : waiting) Feed(e);
}

void Input::PointerPressed(const Vec2& screen) {
  // The pointer still held when the next press comes lost its release (a finger lifted off the
  // window, a dropped event): it is let go where it was last seen, then pressed anew.
  if (heldAfterPending_) Feed({PointerChange::Release, positionAfterPending_});
  Feed({PointerChange::Press, screen});
}

void Input::Feed(const PointerEvent& e) {
  positionAfterPending_ = e.at;
  if (e.change != PointerChange::Move) heldAfterPending_ = e.change == PointerChange::Press;
  if (changedThisFrame_ || !pending_.empty()) {
    pending_.push_back(e);
    return;
  }
  Apply(e);
}

void Input::Apply(const PointerEvent& e) {
  pointerPosition_ = e.at;
  switch (e.change) {
    case PointerChange::Move:
      return;
    case PointerChange::Press:
      pointerDown_ = true;
      pointerHeld_ = true;
      changedThisFrame_ = true;
      return;
    case PointerChange::Release:
      // A release of a pointer that is not held is only where it went.
      if (!pointerHeld_) return;
      pointerUp_ = true;
      pointerHeld_ = false;
      changedThisFrame_ = true;
      return;
  }
}

}  // namespace eng
