// What the player did this frame, as the game and the UI read it. The platform (or a test host)
// feeds it before the frame's input hooks; "this frame" flags clear at the next BeginFrame.
// Screen positions are pixels from the lower-left corner, y up.
//
// The pointer shows at most one change a frame: a press or a release, each at its own position.
// What arrives after that change in the same frame (a release, the next press, the motion after a
// press) waits, in order, for the following frames. So a press and its release in one batch of
// events still make a press that some frame sees held, a release and the next press are never
// mistaken for one held press, and the frame of a press sees the pointer where it went down, not
// where it was dragged to before the frame ran. A press while the pointer is held (its release was
// never heard) first releases it.
#pragma once

#include <vector>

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

  // Feeding. BeginFrame also plays what waited from earlier frames, up to its next change.
  void BeginFrame();
  void PointerMoved(const Vec2& screen) { Feed({PointerChange::Move, screen}); }
  void PointerPressed(const Vec2& screen);
  void PointerReleased(const Vec2& screen) { Feed({PointerChange::Release, screen}); }
  void PressBack() { backPressed_ = true; }
  void PressSubmit() { submitPressed_ = true; }
  void StepFocus(int step) { focusStep_ = step < 0 ? -1 : 1; }
  void SetKeyAxes(const Vec2& axes) { keyAxes_ = glm::clamp(axes, Vec2(-1.0f), Vec2(1.0f)); }

 private:
  enum class PointerChange { Move, Press, Release };
  struct PointerEvent {
    PointerChange change;
    Vec2 at;
  };
  void Feed(const PointerEvent& e);
  void Apply(const PointerEvent& e);

  bool pointerDown_ = false;
  bool pointerUp_ = false;
  bool pointerHeld_ = false;
  bool changedThisFrame_ = false;
  // Where the pointer is and whether it is held once every waiting change has been played.
  bool heldAfterPending_ = false;
  Vec2 positionAfterPending_{0.0f};
  bool backPressed_ = false;
  bool submitPressed_ = false;
  int focusStep_ = 0;
  Vec2 pointerPosition_{0.0f};
  Vec2 keyAxes_{0.0f};
  std::vector<PointerEvent> pending_;
};

}  // namespace eng
