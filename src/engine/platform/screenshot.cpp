#include "engine/platform/screenshot.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/png_file.h"

namespace eng {

bool SaveBackBufferPng(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Screenshot '{}' not taken: the screen is {}x{}", path, width, height);
    return false;
  }
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Errors of earlier draws are not this read's.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  // The renderer caches GL state, so the read binding and pack alignment are put back afterwards.
  GLint framebuffer = 0, alignment = 4;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);  // the window, whatever render target is bound
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const GLenum error = glGetError();
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  if (error != GL_NO_ERROR) {
    Log::Error("Screenshot '{}' not taken: reading the back buffer failed (GL error 0x{:x})", path, error);
    return false;
  }
  FlipRows(pixels, width, height);
  return WritePng(path, width, height, pixels);
}

}  // namespace eng
