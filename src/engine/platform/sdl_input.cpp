/*
 * Turns SDL events into the pointer, button and axis calls of the game's input. One source, the
 * mouse or a single finger, owns the pointer from press to release, and others are ignored
 * meanwhile. Held keys and pad positions are kept as state, and the axes are worked out afresh
 * from them at each change. Losing the window's focus drops all of it, since the releases may
 * never arrive.
 */
#include "engine/platform/sdl_input.h"

#include <algorithm>

namespace eng {

// SDL counts window points from the top left; the result is in pixels from the lower left of the
// game's rect. The half aims at the middle of the point: in a 540x960 window with a 1080x1920
// drawable and no bars, (10, 0) becomes (21, 1919). A point on the bars lands outside the game's
// size.
Vec2 SdlInputTranslator::MouseToScreen(int x, int y, const ViewSize& view) {
  const float sx = static_cast<float>(view.drawable.x) / static_cast<float>(view.window.x > 0 ? view.window.x : 1);
  const float sy = static_cast<float>(view.drawable.y) / static_cast<float>(view.window.y > 0 ? view.window.y : 1);
  const Vec2 pixel{(static_cast<float>(x) + 0.5f) * sx,
                   static_cast<float>(view.drawable.y) - (static_cast<float>(y) + 0.5f) * sy};
  return pixel - Vec2(view.gameOrigin);
}

// SDL gives fingers as fractions of the window from its top left, so no window size is needed:
// (0.5, 0.25) in 1080x1920 is (540, 1440) before the origin is taken off.
Vec2 SdlInputTranslator::TouchToScreen(float x, float y, const ViewSize& view) {
  const Vec2 pixel{x * static_cast<float>(view.drawable.x), (1.0f - y) * static_cast<float>(view.drawable.y)};
  return pixel - Vec2(view.gameOrigin);
}

Vec2 SdlInputTranslator::StickToAxes(Sint16 x, Sint16 y, float deadZone) {
  // SDL's y grows downwards, so it is negated. The clamp is for -32768, which divides to just past
  // -1.
  const Vec2 raw = glm::clamp(Vec2(static_cast<float>(x), -static_cast<float>(y)) / 32767.0f, Vec2(-1.0f), Vec2(1.0f));
  const float length = glm::length(raw);
  // Kept below 1 so that the division by 1 - dz stays finite.
  const float dz = std::clamp(deadZone, 0.0f, 0.99f);
  if (length <= dz) return Vec2(0.0f);
  // Rescaled so that movement starts from zero at the edge of the dead zone: with a zone of 0.2, a
  // length of 0.6 gives 0.4 / 0.8 = 0.5. The direction stays, and a diagonal longer than 1 is held
  // to 1.
  return raw / length * std::min(1.0f, (length - dz) / (1.0f - dz));
}

void SdlInputTranslator::Handle(const SDL_Event& e, Input& input, const ViewSize& view) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // Touches also arrive as mouse events; the finger itself is what counts.
      if (e.motion.which == SDL_TOUCH_MOUSEID || source_ == Source::Touch) return;
      // No button has to be down, so a hovering mouse moves the pointer too.
      Moved(input, MouseToScreen(e.motion.x, e.motion.y, view));
      return;
    case SDL_MOUSEBUTTONDOWN:
      // A second press of the mouse without its release between (the release went elsewhere) is a
      // new press all the same: the input lets the old one go first.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || source_ == Source::Touch) return;
      source_ = Source::Mouse;
      Pressed(input, MouseToScreen(e.button.x, e.button.y, view));
      return;
    case SDL_MOUSEBUTTONUP:
      // A release counts only if its press did; one that comes after Release() has let go is
      // ignored.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || source_ != Source::Mouse) return;
      source_ = Source::None;
      Released(input, MouseToScreen(e.button.x, e.button.y, view));
      return;
    case SDL_FINGERDOWN:
      // SDL can also make touches out of the mouse; those are dropped, as the mouse events are
      // already handled.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || source_ == Source::Mouse) return;
      // A second finger is ignored until the first lifts.
      if (source_ == Source::Touch && e.tfinger.fingerId != finger_) return;
      source_ = Source::Touch;
      finger_ = e.tfinger.fingerId;
      Pressed(input, TouchToScreen(e.tfinger.x, e.tfinger.y, view));
      return;
    case SDL_FINGERMOTION:
      if (source_ != Source::Touch || e.tfinger.fingerId != finger_) return;
      Moved(input, TouchToScreen(e.tfinger.x, e.tfinger.y, view));
      return;
    case SDL_FINGERUP:
      if (source_ != Source::Touch || e.tfinger.fingerId != finger_) return;
      source_ = Source::None;
      Released(input, TouchToScreen(e.tfinger.x, e.tfinger.y, view));
      return;
    case SDL_KEYDOWN: {
      const SDL_Scancode code = e.key.keysym.scancode;
      // Key repeats are left out, so holding the key goes back once.
      if (e.key.repeat == 0 &&
          (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK || e.key.keysym.sym == SDLK_AC_BACK)) {
        input.PressBack();
      }
      if (e.key.repeat == 0 &&
          (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER || code == SDL_SCANCODE_SPACE)) {
        input.PressSubmit();
      }
      // Held Tab repeats, as it does in any text-free dialog.
      if (code == SDL_SCANCODE_TAB) input.StepFocus((e.key.keysym.mod & KMOD_SHIFT) != 0 ? -1 : 1);
      held_.insert(code);
      UpdateAxes(input);
      return;
    }
    case SDL_KEYUP:
      held_.erase(e.key.keysym.scancode);
      UpdateAxes(input);
      return;
    case SDL_CONTROLLERAXISMOTION: {
      // The entry is made at the pad's first event. Each event carries one axis, so the other
      // keeps its last value.
      Pad& pad = pads_[e.caxis.which];
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.x = e.caxis.value;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.y = e.caxis.value;
      UpdateAxes(input);
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      HandlePadButton(e.cbutton, input);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      // A pad pulled out with its stick pushed would otherwise go on steering.
      pads_.erase(e.cdevice.which);
      UpdateAxes(input);
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Release(input);
      return;
    default:
      return;
  }
}

// Press and release share the direction cases, a release writing 0. A and B act on the press alone
// and leave the axes as they are.
void SdlInputTranslator::HandlePadButton(const SDL_ControllerButtonEvent& e, Input& input) {
  const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
  Pad& pad = pads_[e.which];
  const float on = down ? 1.0f : 0.0f;
  switch (e.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      pad.dpad.x = -on;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      pad.dpad.x = on;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      pad.dpad.y = on;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      pad.dpad.y = -on;
      break;
    case SDL_CONTROLLER_BUTTON_A:
      if (down) input.PressSubmit();
      return;
    case SDL_CONTROLLER_BUTTON_B:
      if (down) input.PressBack();
      return;
    default:
      return;
  }
  UpdateAxes(input);
}

void SdlInputTranslator::Release(Input& input) {
  // Cleared before UpdateAxes, which then reports zero axes. A key still held down steers again
  // only after a new key-down event.
  held_.clear();
  pads_.clear();
  UpdateAxes(input);
  if (source_ != Source::None) input.PointerReleased(lastPointer_);
  source_ = Source::None;
}

void SdlInputTranslator::UpdateAxes(Input& input) const {
  // Two keys for one direction count once, and opposite directions cancel: Right with D gives 1,
  // and A added to them gives 0.
  auto held = [this](SDL_Scancode a, SDL_Scancode b) { return held_.contains(a) || held_.contains(b) ? 1.0f : 0.0f; };
  const float right = held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D);
  const float left = held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A);
  const float up = held(SDL_SCANCODE_UP, SDL_SCANCODE_W);
  const float down = held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S);
  Vec2 axes{right - left, up - down};
  // Every pad adds its stick and its D-pad to the keys, so any of them can steer without being
  // chosen first.
  for (const auto& [id, pad] : pads_) axes += StickToAxes(pad.x, pad.y) + pad.dpad;
  input.SetKeyAxes(axes);
}

}  // namespace eng
