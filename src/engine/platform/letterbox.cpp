/*
 * Fits the game's shape into the window and moves the finished picture there, with bars around it.
 * FitAspect computes the rect, FillsDrawable tells whether bars are needed, and Present copies the
 * picture out to an offscreen framebuffer, clears the window and copies it back in place. Ensure
 * keeps that framebuffer from frame to frame and remakes it when the size or the GL context
 * changes.
 */
#include "engine/platform/letterbox.h"

#include <GLES3/gl3.h>

#include "engine/core/log.h"
#include "engine/render/gl_state.h"
#include "engine/render/window_target.h"

namespace eng {

PixelRect FitAspect(const Vec2i& drawable, const Vec2i& shape) {
  if (drawable.x <= 0 || drawable.y <= 0 || shape.x <= 0 || shape.y <= 0) return {0, 0, drawable.x, drawable.y};
  // In integers: a window a pixel off the shape is not worth bars, and rounding never overflows it.
  const long long wide = static_cast<long long>(drawable.x) * shape.y;
  const long long tall = static_cast<long long>(drawable.y) * shape.x;
  PixelRect r{0, 0, drawable.x, drawable.y};
  // Cross products compare the shapes without division. A 1080x1080 drawable with shape 540x960
  // gives 1036800 > 583200, so it is too wide: the width becomes 583200 / 960 = 607 and x (1080 -
  // 607) / 2 = 236.
  if (wide > tall) {
    r.width = static_cast<int>(tall / shape.y);
    if (drawable.x - r.width <= 1) return {0, 0, drawable.x, drawable.y};
  } else if (tall > wide) {
    r.height = static_cast<int>(wide / shape.x);
    if (drawable.y - r.height <= 1) return {0, 0, drawable.x, drawable.y};
  }
  // Division can give 0 for an extreme drawable, such as 1000x1 with shape 540x960; a side is at
  // least one pixel.
  r.width = r.width > 0 ? r.width : 1;
  r.height = r.height > 0 ? r.height : 1;
  r.x = (drawable.x - r.width) / 2;
  r.y = (drawable.y - r.height) / 2;
  return r;
}

bool FillsDrawable(const PixelRect& rect, const Vec2i& drawable) {
  return rect.x == 0 && rect.y == 0 && rect.width == drawable.x && rect.height == drawable.y;
}

bool LetterboxBlit::Ensure(const Vec2i& size) {
  if (framebuffer_ != 0 && generation_ != GlState::Generation()) {
    // The context these were made in is gone, and they with it.
    framebuffer_ = colour_ = 0;
  }
  if (framebuffer_ != 0 && size_ == size) return true;
  Release();
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glGenFramebuffers(1, &framebuffer_);
  GlState::BindFramebuffer(framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  GlState::BindFramebuffer(0);
  if (!complete) {
    Log::Error("Letterbox not drawn: no {}x{} framebuffer", size.x, size.y);
    // Leaves framebuffer_ at 0, so the next Present tries again.
    Release();
    return false;
  }
  size_ = size;
  generation_ = GlState::Generation();
  return true;
}

void LetterboxBlit::Present(const PixelRect& game, const Vec2i& drawable, const Color& bars) {
  if (game.width <= 0 || game.height <= 0 || !GlState::SyncContext()) return;
  if (!Ensure({game.width, game.height})) return;
  // Blits obey the scissor; the frame's last draw may have left one on.
  GlState::Scissor(false);
  // The picture goes through a copy because the clear for the bars would wipe it, and a blit whose
  // source and target overlap in one buffer is undefined.
  GlState::BindFramebuffer(framebuffer_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, game.width, game.height, 0, 0, game.width, game.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  ClearWindow(drawable.x, drawable.y, bars);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  // Draws into what ClearWindow left bound for drawing, which has to be the window. Sizes match on
  // both sides, so pixels are moved, not scaled.
  glBlitFramebuffer(0, 0, game.width, game.height, game.x, game.y, game.x + game.width, game.y + game.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Back to what the state cache believes: the window bound for reading and drawing.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void LetterboxBlit::Release() {
  if (framebuffer_ != 0) {
    // The state cache is told first, since GL may hand the same number to a later framebuffer.
    GlState::ForgetFramebuffer(framebuffer_);
    glDeleteFramebuffers(1, &framebuffer_);
  }
  if (colour_ != 0) glDeleteRenderbuffers(1, &colour_);
  framebuffer_ = colour_ = 0;
  size_ = {0, 0};
}

}  // namespace eng
