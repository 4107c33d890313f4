// What the player did this frame, as the game and the UI read it. The platform (or a test host)
// feeds it before the frame's input hooks; "this frame" flags clear at the next BeginFrame.
// Screen positions are pixels from the lower-left corner, y up.
#pragma once

#include "engine/core/math.h"

namespace eng {

class Input {
 public:
  // The primary pointer: the left mouse button or the first touch.
  bool PointerDown() const { return pointerDown_; }  // went down this frame
  bool PointerUp() const { return pointerUp_; }      // went up this frame
  bool PointerHeld() const { return pointerHeld_; }
  const Vec2& PointerPosition() const { return pointerPosition_; }
  // The back key (Escape or a gamepad's B on desktop, back on Android) was pressed this frame.
  bool BackPressed() const { return backPressed_; }
  // Arrow keys / WASD, or a gamepad's left stick and d-pad, as a joystick; each axis in -1..1.
  const Vec2& KeyAxes() const { return keyAxes_; }
  // A gamepad's A, Enter or Space went down this frame: the focused button is pressed.
  bool SubmitPressed() const { return submitPressed_; }
  // Tab (1) or Shift+Tab (-1) this frame: the focus steps along the buttons in order; 0 otherwise.
  int FocusStep() const { return focusStep_; }

  // Feeding.
  void BeginFrame() {
    pointerDown_ = false;
    pointerUp_ = false;
    backPressed_ = false;
    submitPressed_ = false;
    focusStep_ = 0;
  }
  void PointerMoved(const Vec2& screen) { pointerPosition_ = screen; }
  void PointerPressed(const Vec2& screen) {
    pointerPosition_ = screen;
    if (!pointerHeld_) pointerDown_ = true;
    pointerHeld_ = true;
  }
  void PointerReleased(const Vec2& screen) {
    pointerPosition_ = screen;
    if (pointerHeld_) pointerUp_ = true;
    pointerHeld_ = false;
  }
  void PressBack() { backPressed_ = true; }
  void PressSubmit() { submitPressed_ = true; }
  void StepFocus(int step) { focusStep_ = step < 0 ? -1 : 1; }
  void SetKeyAxes(const Vec2& axes) { keyAxes_ = glm::clamp(axes, Vec2(-1.0f), Vec2(1.0f)); }

 private:
  bool pointerDown_ = false;
  bool pointerUp_ = false;
  bool pointerHeld_ = false;
  bool backPressed_ = false;
  bool submitPressed_ = false;
  int focusStep_ = 0;
  Vec2 pointerPosition_{0.0f};
  Vec2 keyAxes_{0.0f};
};

}  // namespace eng
