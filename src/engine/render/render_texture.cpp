/*
 * Keeps an offscreen drawing target whose GL objects are made on first use rather than at
 * construction. Binding, clearing, reading back and sampling all pass through Ensure(), which
 * builds the objects once per GL context and remembers a failure instead of retrying. The
 * generation number ties the object names to the context they came from, so names of a replaced
 * context are dropped and the target is built anew. Release() brings the target back to its
 * unbuilt state, and resizing, failure and destruction share it.
 */
#include "engine/render/render_texture.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/gl_state.h"
#include "engine/render/gl_upload.h"

namespace eng {

// Touches no GL, so it works without a context; a size below 1 x 1 gives null, which callers must
// check.
std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, Kind kind) {
  if (width < 1 || height < 1) {
    Log::Error("Render texture of {} x {} pixels cannot be made", width, height);
    return nullptr;
  }
  std::shared_ptr<RenderTexture> t(new RenderTexture());
  t->width_ = width;
  t->height_ = height;
  t->kind_ = kind;
  return t;
}

RenderTexture::~RenderTexture() { Release(); }

// Names are deleted only in the context generation that made them: after a context change the same
// numbers could belong to other objects. GlState is told before each delete because GL may hand a
// freed number out again.
void RenderTexture::Release() {
  if (generation_ == GlState::Generation()) {
    if (framebuffer_) {
      GlState::ForgetFramebuffer(framebuffer_);
      glDeleteFramebuffers(1, &framebuffer_);
    }
    if (colorTexture_) {
      GlState::ForgetTexture(colorTexture_);
      glDeleteTextures(1, &colorTexture_);
    }
    if (depthTexture_) {
      GlState::ForgetTexture(depthTexture_);
      glDeleteTextures(1, &depthTexture_);
    }
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  }
  framebuffer_ = colorTexture_ = depthTexture_ = depthBuffer_ = 0;
  // Clearing the refusal too lets a resized texture try again at its new size.
  complete_ = refused_ = false;
}

void RenderTexture::Resize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Error("Render texture '{}' cannot be resized to {} x {}", name_, width, height);
    return;
  }
  if (width == width_ && height == height_) return;
  // The old contents are lost; storage of the new size is made at the next use.
  Release();
  width_ = width;
  height_ = height;
}

bool RenderTexture::Ensure() {
  if (generation_ != GlState::Generation()) {
    framebuffer_ = colorTexture_ = depthTexture_ = depthBuffer_ = 0;
    complete_ = refused_ = false;
    generation_ = GlState::Generation();
  }
  // A refused texture returns false here at once, so a failure costs no new GL attempt every
  // frame.
  if (framebuffer_ || refused_) return complete_;

  // Made in the middle of a pass when a material reads it first: give the pass its target back.
  GLint previousFramebuffer = 0;
  GLint previousViewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
  glGetIntegerv(GL_VIEWPORT, previousViewport);
  const bool ready = MakeObjects();
  GlState::BindFramebuffer(static_cast<GLuint>(previousFramebuffer));
  GlState::Viewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
  return ready;
}

// Release() resets refused_, so the flag has to be set after it. The message appears once per
// texture, even if a later size is refused as well.
void RenderTexture::Refuse(const std::string& why) {
  Release();
  refused_ = true;
  if (refusalLogged_) return;
  refusalLogged_ = true;
  Log::Error("Render texture '{}' ({} x {}) is not usable: {}; it is drawn as a checker", name_, width_, height_, why);
}

bool RenderTexture::MakeObjects() {
  std::string problem = GlUpload::TextureSizeProblem(width_, height_);
  if (problem.empty() && kind_ == Kind::ColorAndDepth) problem = GlUpload::RenderbufferSizeProblem(width_, height_);
  if (!problem.empty()) {
    Refuse(problem);
    return false;
  }
  // Drops errors left by earlier calls, so the check below reports only what these allocations
  // caused.
  GlUpload::ClearErrors();
  glGenFramebuffers(1, &framebuffer_);
  GlState::BindFramebuffer(framebuffer_);
  if (HasColor()) {
    glGenTextures(1, &colorTexture_);
    GlState::BindTexture(0, GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
  }
  if (kind_ == Kind::ColorAndDepth) {
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    // One buffer serves depth and stencil; being a renderbuffer, it cannot be sampled by a shader.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  } else if (kind_ == Kind::Depth || kind_ == Kind::DepthCompare) {
    glGenTextures(1, &depthTexture_);
    GlState::BindTexture(0, GL_TEXTURE_2D, depthTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width_, height_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Shadow lookups filter the comparison results, which softens the shadow's edge.
    const GLint filter = kind_ == Kind::DepthCompare ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (kind_ == Kind::DepthCompare) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      // A lookup passes where the reference is at most the stored depth: against a stored 0.5, 0.4
      // gives 1 and 0.6 gives 0.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
    const GLenum none = GL_NONE;
    // There is no colour image here, so colour output and reads are switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }
  if (const std::string error = GlUpload::TakeError(); !error.empty()) {
    Refuse(error);
    return false;
  }
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Refuse(fmt::format("framebuffer status 0x{:x}", status));
    return false;
  }
  complete_ = true;
  // Fresh GL storage holds anything; the texture starts transparent black.
  GlState::Viewport(0, 0, width_, height_);
  // glClear obeys the scissor and the write masks, which the interrupted pass may have set to
  // leave parts out.
  GlState::Scissor(false);
  GlState::ColorWrite(true);
  GlState::DepthWrite(true);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearDepthf(1.0f);
  glClear((HasColor() ? GL_COLOR_BUFFER_BIT : 0u) | (HasDepth() ? GL_DEPTH_BUFFER_BIT : 0u) |
          (kind_ == Kind::ColorAndDepth ? GL_STENCIL_BUFFER_BIT : 0u));
  return true;
}

// Can build the texture in the middle of a pass; Ensure() then puts the pass's framebuffer and
// viewport back.
GLuint RenderTexture::Handle() {
  // A depth target stands for no depth at all: a checker would be read as depths.
  if (!Ensure()) return HasColor() ? GlUpload::Placeholder() : 0;
  return HasColor() ? colorTexture_ : depthTexture_;
}

bool RenderTexture::BindAsTarget() {
  if (!Ensure()) return false;
  GlState::BindFramebuffer(framebuffer_);
  GlState::Viewport(0, 0, width_, height_);
  return true;
}

// Leaves this texture bound as the target, with its full-size viewport.
void RenderTexture::Clear(const Color& color) {
  if (!BindAsTarget()) return;
  GlState::Scissor(false);
  GlState::ColorWrite(true);
  GlState::DepthWrite(true);
  glClearColor(color.r, color.g, color.b, color.a);
  glClearDepthf(1.0f);
  glClear((HasColor() ? GL_COLOR_BUFFER_BIT : 0u) | (HasDepth() ? GL_DEPTH_BUFFER_BIT : 0u));
}

// Empty for a depth-only or refused texture. Rows come bottom first, as GL stores them, and this
// texture stays bound afterwards.
std::vector<Color32> RenderTexture::ReadPixels() {
  std::vector<Color32> pixels;
  if (!HasColor() || !BindAsTarget()) return pixels;
  pixels.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  // Pixels are 4 bytes, so rows carry no padding at this alignment: 3 pixels take 12 bytes, and
  // the vector's size matches exactly.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

}  // namespace eng
