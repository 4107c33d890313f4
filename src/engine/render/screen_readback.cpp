#include "engine/render/screen_readback.h"

#include "engine/render/gl_state.h"

namespace eng {

std::vector<Color32> ReadScreenPixels(int x, int y, int width, int height) {
  std::vector<Color32> pixels;
  if (width <= 0 || height <= 0 || !GlState::SyncContext()) return pixels;
  pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  GlState::BindFramebuffer(0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

}  // namespace eng
