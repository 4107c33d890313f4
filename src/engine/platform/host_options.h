// How the application host opens its window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/platform/device.h"

namespace eng {

struct HostOptions {
  int width = 540;  // window size in points; portrait by default
  int height = 960;
  // No window on screen: SDL's offscreen video driver renders the same frames.
  bool headless = false;
  bool vsync = true;
  // Off: frames step the world with its drawing off (World::SetDrawing) and nothing is cleared,
  // swapped or paced; screenshots fail. The window and its GL context stay, for what loads into them.
  bool draw = true;
  // Frames are paced to this when there is no vsync (headless, or a driver without it); 0 runs free.
  int targetFrameRate = 60;
  std::string title{};  // empty: the product name
  // Every frame starts from this colour, so a frame without a camera is not left with old pixels.
  Color clearColor = Color::Black();
  // Stand-ins for the device's vibration and address opening while the host runs (the device's own
  // where empty).
  DeviceHardware device{};
};

// "540x960" (or "540X960") to a size; nothing for any other text or a side outside 1..16384.
std::optional<Vec2i> ParseWindowSize(std::string_view text);

}  // namespace eng
