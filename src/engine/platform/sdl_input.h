// Turns SDL's input events into eng::Input. The primary pointer is the left mouse button or the first
// finger down (others are ignored until it lifts); Escape, Android's back key and a gamepad's B are the
// back key; arrows and WASD and a gamepad's left stick and d-pad are the key axes, so they steer the same joystick
// a drag does (and move the UI's focus where it listens); a gamepad's A, Enter and Space are the submit
// key that presses the focused button; Tab and Shift+Tab step the focus. Positions become pixels of the game's view (the drawable, less any bars that keep
// its shape) from the lower-left, y up, at the centre of the pixel SDL reports, so a high-DPI window's
// points are scaled to its pixels.
#pragma once

#include <SDL.h>

#include <map>
#include <set>

#include "engine/core/input.h"

namespace eng {

struct ViewSize {
  Vec2i window{1, 1};    // points, as mouse events count them
  Vec2i drawable{1, 1};  // pixels, as the game draws and reads them
  // Where in the drawable the game draws, in pixels from its lower-left; a zero size is all of it.
  Vec2i gameOrigin{0, 0};
  Vec2i gameSize{0, 0};

  Vec2i GameSize() const { return gameSize.x > 0 && gameSize.y > 0 ? gameSize : drawable; }
};

class SdlInputTranslator {
 public:
  // Fraction of a stick's travel that reads as centred: worn sticks rest a little off centre.
  static constexpr float kStickDeadZone = 0.2f;

  void Handle(const SDL_Event& event, Input& input, const ViewSize& view);
  // Keys, sticks and the pointer are let go, as when the window loses focus.
  void Release(Input& input);

  static Vec2 MouseToScreen(int x, int y, const ViewSize& view);
  static Vec2 TouchToScreen(float x, float y, const ViewSize& view);
  // A stick's raw axes (SDL's -32768..32767, y down) as a direction, y up, no longer than 1: zero
  // inside the dead zone and rising from there, so the stick reaches full speed at its rim.
  static Vec2 StickToAxes(Sint16 x, Sint16 y, float deadZone = kStickDeadZone);

 private:
  enum class Source { None, Mouse, Touch };
  void UpdateAxes(Input& input) const;
  // The pointer's changes, remembering where it was seen last.
  void Moved(Input& input, const Vec2& at) {
    lastPointer_ = at;
    input.PointerMoved(at);
  }
  void Pressed(Input& input, const Vec2& at) {
    lastPointer_ = at;
    input.PointerPressed(at);
  }
  void Released(Input& input, const Vec2& at) {
    lastPointer_ = at;
    input.PointerReleased(at);
  }
  void HandlePadButton(const SDL_ControllerButtonEvent& e, Input& input);

  Source source_ = Source::None;
  SDL_FingerID finger_ = 0;
  Vec2 lastPointer_{0.0f};
  std::set<SDL_Scancode> held_;
  // What each connected gamepad is steering with: its left stick and its d-pad.
  struct Pad {
    Sint16 x = 0, y = 0;
    Vec2 dpad{0.0f};
  };
  std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace eng
