/*
 * Reads the back buffer and passes it on as bottom-up pixels to be turned over and written as a
 * PNG. SaveBackBufferPng needs a current GL context, whereas SavePixelsPng works on memory alone
 * and also serves pixels from elsewhere.
 */
#include "engine/platform/screenshot.h"

#include <cstdint>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/png_file.h"
#include "engine/render/screen_readback.h"

namespace eng {

bool SaveBackBufferPng(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Screenshot '{}' not taken: the screen is {}x{}", path, width, height);
    return false;
  }
  const std::vector<Color32> pixels = ReadScreenPixels(0, 0, width, height);
  if (pixels.empty()) {
    Log::Error("Screenshot '{}' not taken: the back buffer can not be read", path);
    return false;
  }
  return SavePixelsPng(path, width, height, pixels);
}

bool SavePixelsPng(const std::string& path, int width, int height, const std::vector<Color32>& bottomUp) {
  if (width <= 0 || height <= 0 || bottomUp.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    Log::Error("PNG '{}' not written: {} pixels do not make a {}x{} image", path, bottomUp.size(), width, height);
    return false;
  }
  // The byte copy relies on Color32 being four bytes in red, green, blue, alpha order. Flipping
  // this copy leaves the caller's pixels untouched.
  std::vector<std::uint8_t> rgba(bottomUp.size() * 4);
  std::memcpy(rgba.data(), bottomUp.data(), rgba.size());
  FlipRows(rgba, width, height);
  return WritePng(path, width, height, rgba);
}

}  // namespace eng
