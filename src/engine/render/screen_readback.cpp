#include "engine/render/screen_readback.h"

#include <GLES3/gl3.h>

#include "engine/core/log.h"
#include "engine/render/gl_state.h"

namespace eng {

std::vector<Color32> ReadScreenPixels(int x, int y, int width, int height) {
  std::vector<Color32> pixels;
  if (width <= 0 || height <= 0 || !GlState::SyncContext()) return pixels;
  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  // Errors of earlier draws are not this read's.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  // The renderer caches the draw binding, not the read one nor the pack alignment: both go back.
  GLint framebuffer = 0, alignment = 4;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const GLenum error = glGetError();
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  if (error != GL_NO_ERROR) {
    Log::Error("Reading the window's pixels failed (GL error 0x{:x})", error);
    pixels.clear();
  }
  return pixels;
}

}  // namespace eng
