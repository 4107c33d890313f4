/*
 * Makes one GL context for the program, reads its frame into memory and counts or saves the
 * pixels; HaveGl must succeed before ReadBackBuffer, which reads from the current context.
 */
#include "scene_pixels.h"

#include <GLES3/gl3.h>

#include <filesystem>
#include <memory>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "support/offscreen_gl.h"

namespace scenes_test {

int Pixels::Count(int x0, int y0, int x1, int y1, const std::function<bool(int, int, int)>& pred) const {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = At(x, y);
      if (pred(p[0], p[1], p[2])) ++n;
    }
  }
  return n;
}

bool HaveGl() {
  static const auto gl = std::make_unique<testing_support::OffscreenGl>(kShotWidth, kShotHeight);
  return gl->Ok();
}

Pixels ReadBackBuffer() {
  Pixels p;
  p.rgba.resize(static_cast<size_t>(kShotWidth) * kShotHeight * 4);
  glFinish();
  glReadPixels(0, 0, kShotWidth, kShotHeight, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  return p;
}

void SavePng(const Pixels& p, const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const int stride = kShotWidth * 4;
  // GL rows run from the bottom and PNG rows from the top, so writing starts at the last row, 959
  // * 2160 = 2071440 bytes in, and steps back 2160 bytes a row.
  stbi_write_png(path.c_str(), kShotWidth, kShotHeight, 4,
                 p.rgba.data() + static_cast<size_t>(kShotHeight - 1) * stride, -stride);
}

}  // namespace scenes_test
