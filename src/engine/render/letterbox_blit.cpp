#include "engine/render/letterbox_blit.h"

#include <GLES3/gl3.h>

#include "engine/core/log.h"
#include "engine/render/gl_state.h"
#include "engine/render/window_target.h"

namespace eng {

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
  GlState::BindFramebuffer(framebuffer_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, game.width, game.height, 0, 0, game.width, game.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  ClearWindow(drawable.x, drawable.y, bars);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBlitFramebuffer(0, 0, game.width, game.height, game.x, game.y, game.x + game.width, game.y + game.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Back to what the state cache believes: the window bound for reading and drawing.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void LetterboxBlit::Release() {
  if (framebuffer_ != 0) {
    GlState::ForgetFramebuffer(framebuffer_);
    glDeleteFramebuffers(1, &framebuffer_);
  }
  if (colour_ != 0) glDeleteRenderbuffers(1, &colour_);
  framebuffer_ = colour_ = 0;
  size_ = {0, 0};
}

}  // namespace eng
