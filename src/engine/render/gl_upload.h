// What every upload to GL goes through: the context's size limits (asked once per context), the
// errors an upload left behind, and the stand-in a texture GL refused is drawn with: a magenta and
// black checker, so a missing texture shows on screen instead of sampling storage that is not there.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/color.h"

namespace eng {

class GlUpload {
 public:
  static constexpr Color32 kPlaceholderColor{255, 0, 255, 255};

  // GL_MAX_TEXTURE_SIZE and GL_MAX_RENDERBUFFER_SIZE of the current context.
  static int MaxTextureSize();
  static int MaxRenderbufferSize();
  // Empty when a width x height texture (or renderbuffer) fits the current context, else why not.
  static std::string TextureSizeProblem(int width, int height);
  static std::string RenderbufferSizeProblem(int width, int height);

  // Drops the errors of earlier calls, so that TakeError() sees only those of the upload between.
  static void ClearErrors();
  // Empty when GL reported nothing since ClearErrors(), else the error's name.
  static std::string TakeError();

  // The checker texture of the current context, made on first use (2 x 2 texels, repeated, nearest).
  static std::uint32_t Placeholder();
};

}  // namespace eng
