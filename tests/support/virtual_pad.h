// A virtual game controller for tests that drive the real SDL input path.
#pragma once

#include <SDL.h>

namespace testing_support {

struct VirtualPad {
  int index = -1;                    // for SDL_JoystickDetachVirtual; -1 when it could not be attached
  SDL_Joystick* joystick = nullptr;  // null when it could not be opened (SDL_GetError says why)
};

// Attaches a gamepad with every axis and button and opens it. The headless window never has the
// keyboard focus, without which SDL keeps gamepads quiet, so background events are allowed first.
inline VirtualPad AttachVirtualPad() {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  VirtualPad pad;
  pad.index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  if (pad.index >= 0) pad.joystick = SDL_JoystickOpen(pad.index);
  return pad;
}

}  // namespace testing_support
