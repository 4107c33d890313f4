/*
 * Checks sizes against the current GL context's limits, reads back GL errors and builds the
 * checker texture. The size checks and Placeholder() all go through Limits(), a per-thread record
 * that is refilled when GlState's generation moves. Nothing here calls GlState::SyncContext(), so
 * a replaced context goes unnoticed until other code does. To judge one upload, call ClearErrors()
 * before it and TakeError() after.
 */
#include "engine/render/gl_upload.h"

#include <GLES3/gl3.h>

#include <fmt/format.h>

#include "engine/render/gl_state.h"

namespace eng {
namespace {

// GL keeps one flag per error kind; a few reads clear them all.
constexpr int kMaxQueuedErrors = 16;

struct ContextLimits {
  std::uint32_t generation = 0;
  int maxTexture = 0;
  int maxRenderbuffer = 0;
  GLuint placeholder = 0;
};

// The limits belong to the context current on this thread, as GL's state does. Without a context
// the query answers nothing, and is asked again next time.
ContextLimits& Limits() {
  thread_local ContextLimits limits;
  if (limits.generation != GlState::Generation() || limits.maxTexture <= 0) {
    // Also zeroes the placeholder name without deleting it: it belonged to the earlier context,
    // and Placeholder() then makes a new one.
    limits = ContextLimits{};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limits.maxTexture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limits.maxRenderbuffer);
    limits.generation = GlState::Generation();
  }
  return limits;
}

const char* ErrorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default:
      return "an unknown GL error";
  }
}

// Zero and negative sizes get the same message as oversized ones. With a limit of 4096, 4096 x
// 4096 passes and 4096 x 4097 does not; with no context the limit stays 0, so every size is
// refused.
std::string SizeProblem(int width, int height, int limit, const char* what) {
  if (width >= 1 && height >= 1 && width <= limit && height <= limit) return {};
  return fmt::format("{} x {} is beyond this GPU's {} limit of {} per side", width, height, what, limit);
}

}  // namespace

int GlUpload::MaxTextureSize() { return Limits().maxTexture; }
int GlUpload::MaxRenderbufferSize() { return Limits().maxRenderbuffer; }

std::string GlUpload::TextureSizeProblem(int width, int height) {
  return SizeProblem(width, height, MaxTextureSize(), "texture");
}

std::string GlUpload::RenderbufferSizeProblem(int width, int height) {
  return SizeProblem(width, height, MaxRenderbufferSize(), "renderbuffer");
}

void GlUpload::ClearErrors() {
  for (int i = 0; i < kMaxQueuedErrors && glGetError() != GL_NO_ERROR; ++i) {
  }
}

std::string GlUpload::TakeError() {
  const GLenum first = glGetError();
  if (first == GL_NO_ERROR) return {};
  // Only the first error is reported; the rest are dropped so they aren't blamed on a later
  // upload.
  ClearErrors();
  return fmt::format("{} (0x{:x})", ErrorName(first), first);
}

GLuint GlUpload::Placeholder() {
  ContextLimits& limits = Limits();
  if (limits.placeholder) return limits.placeholder;
  const Color32 m = kPlaceholderColor, k{0, 0, 0, 255};
  const Color32 texels[4] = {m, k, k, m};
  glGenTextures(1, &limits.placeholder);
  // Replaces whatever unit 0 held, so callers must bind their own texture after this.
  GlState::BindTexture(0, GL_TEXTURE_2D, limits.placeholder);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  // The default minifying filter needs mipmaps, and only level 0 exists here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return limits.placeholder;
}

}  // namespace eng
