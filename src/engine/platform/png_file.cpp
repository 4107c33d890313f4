/*
 * Checks that a byte buffer fits its stated size before stb encodes it, and reverses row order in
 * place. The two steps are separate: WritePng stores rows as given, so bottom-up pixels must go
 * through FlipRows first.
 */
#include "engine/platform/png_file.h"

// Static, so that no other user of stb in the program can clash with these symbols.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // Widened to size_t before multiplying, so a large image does not overflow int; the match keeps
  // the encoder inside the buffer.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("PNG '{}' not written: {} bytes do not make a {}x{} image", path, rgba.size(), width, height);
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("PNG '{}' can not be written", path);
    return false;
  }
  return true;
}

// Swaps the outermost rows and moves inward: with height 5, rows 0 and 4 then 1 and 3 trade places
// and row 2 stays.
void FlipRows(std::vector<std::uint8_t>& rgba, int width, int height) {
  const size_t row = static_cast<size_t>(width) * 4;
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(top * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row));
  }
}

}  // namespace eng
