// Turns SDL's input events into eng::Input. The primary pointer is the left mouse button or the first
// finger down (others are ignored until it lifts); Escape and Android's back key are the back key;
// arrows and WASD are key axes. Positions become pixels of the drawable from the lower-left, y up, at
// the centre of the pixel SDL reports, so a high-DPI window's points are scaled to its pixels.
#pragma once

#include <SDL.h>

#include <set>

#include "engine/core/input.h"

namespace eng {

struct ViewSize {
  Vec2i window{1, 1};    // points, as mouse events count them
  Vec2i drawable{1, 1};  // pixels, as the game draws and reads them
};

class SdlInputTranslator {
 public:
  void Handle(const SDL_Event& event, Input& input, const ViewSize& view);
  // Keys and the pointer are let go, as when the window loses focus.
  void Release(Input& input);

  static Vec2 MouseToScreen(int x, int y, const ViewSize& view);
  static Vec2 TouchToScreen(float x, float y, const ViewSize& view);

 private:
  enum class Source { None, Mouse, Touch };
  void UpdateAxes(Input& input) const;

  Source source_ = Source::None;
  SDL_FingerID finger_ = 0;
  std::set<SDL_Scancode> held_;
};

}  // namespace eng
