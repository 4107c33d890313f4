// An image file as a texture asset: decoded (PNG, JPEG, ... through stb_image) and uploaded.
#include <span>

#include "engine/render/texture.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::QuietLogs();
    return fuzz::SharedGl();
  }();
  if (!ready) __builtin_trap();  // without a context the upload is not tested
  (void)eng::Texture2D::FromImageBytes(std::span<const uint8_t>(data, size), "Fuzz.png");
  return 0;
}
