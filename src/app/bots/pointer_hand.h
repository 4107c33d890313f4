// A bot's thumb on the screen: it presses on open ground, drags the on-screen stick towards a
// direction, lifts, and taps buttons, as SDL mouse events in the host's queue, read like a person's.
// One pointer change a frame, as a hand gives them: a tap while steering is lift, press, release,
// and the next drag starts with a fresh press.
#pragma once

#include "engine/core/math.h"

namespace eng {
class AppHost;
}

namespace app {

class PointerHand {
 public:
  explicit PointerHand(eng::AppHost& host) : host_(host) {}

  // Steer towards `stick` (screen axes: x right, y up; length 1 is full deflection); zero lifts.
  void Hold(const eng::Vec2& stick) { stick_ = stick; }
  // Tap this screen point (engine screen pixels, from the bottom left) once the thumb is free.
  void Tap(const eng::Vec2& screen);
  bool Tapping() const { return tap_ != TapStage::None; }
  // Lets go of everything (at the end of a level).
  void Lift();
  // Open ground where a thumb rests, over no UI element; false when the screen has none there.
  bool FreeSpot(eng::Vec2& screen) const;

  // The host's between-frames step: at most one pointer event.
  void BetweenFrames();

 private:
  enum class TapStage { None, Press, Release };

  void Push(unsigned type, const eng::Vec2& screen);

  eng::AppHost& host_;
  eng::Vec2 stick_{0.0f};
  bool down_ = false;
  eng::Vec2 anchor_{0.0f};  // where the current drag pressed
  eng::Vec2 at_{0.0f};      // where the pointer is
  TapStage tap_ = TapStage::None;
  eng::Vec2 tapAt_{0.0f};
};

}  // namespace app
