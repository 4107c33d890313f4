// Moves a frame the world drew at the window's lower-left corner to its place in the window and
// paints the bars around it (platform/letterbox.h decides the place). GL objects live in the context
// current at Present; Release needs it current too.
#pragma once

#include <cstdint>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace eng {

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
