// Keeps the game's shape in a window of any other. The game is laid out once for the shape it starts
// with (its canvas fit, its camera framing), so a resized window shows it as the largest centred
// rect of that shape, scaled, with bars beside or above it, rather than stretching or cropping it.
#pragma once

#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace eng {

// The largest rect of `shape`'s aspect centred in `drawable` (pixels from its lower-left); all of it
// when either is empty or the shapes differ by less than a pixel.
PixelRect FitAspect(const Vec2i& drawable, const Vec2i& shape);
// The rect is the whole drawable: no bars.
bool FillsDrawable(const PixelRect& rect, const Vec2i& drawable);

// Moves a frame the world drew at the window's lower-left corner to its place in the window and
// paints the bars. GL objects live in the context current at Present; Release needs it current too.
class LetterboxBlit {
 public:
  LetterboxBlit() = default;
  ~LetterboxBlit() = default;  // the context may be gone by now: Release while it is not
  LetterboxBlit(const LetterboxBlit&) = delete;
  LetterboxBlit& operator=(const LetterboxBlit&) = delete;

  void Present(const PixelRect& game, const Vec2i& drawable, const Color& bars);
  void Release();

 private:
  bool Ensure(const Vec2i& size);

  std::uint32_t framebuffer_ = 0;
  std::uint32_t colour_ = 0;
  Vec2i size_{0, 0};
  std::uint32_t generation_ = 0;
};

}  // namespace eng
