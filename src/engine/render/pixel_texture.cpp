/*
 * Keeps a CPU copy of an image and brings its GL texture up to date when Handle() is called.
 * Writers change pixels and widen one dirty row range with MarkDirty; Handle then creates the
 * texture from the whole copy, sends the dirty rows, or returns the name as it is. The stored
 * generation tells whether the GL name belongs to the present context: a new one drops the name
 * and any refusal and starts again from the pixels. With a source texture set, Handle just
 * forwards to it.
 */
#include "engine/render/pixel_texture.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/gl_state.h"
#include "engine/render/gl_upload.h"

namespace eng {

PixelTexture::PixelTexture(int width, int height, PixelFormat format) : format_(format) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  pixels_.assign(static_cast<size_t>(width_) * height_ * BytesPerTexel(), 0);
  MarkAllDirty();
}

PixelTexture::~PixelTexture() { Release(); }

// Deletes the GL texture if the context that made it is still the present one. A name from an
// earlier generation is merely dropped, since the same number may belong to another texture now.
void PixelTexture::Release() {
  if (texture_ && generation_ == GlState::Generation()) {
    GlState::ForgetTexture(texture_);
    glDeleteTextures(1, &texture_);
  }
  texture_ = 0;
}

std::shared_ptr<PixelTexture> PixelTexture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    Log::Error("PixelTexture: {} bytes do not make a {} x {} RGBA image", rgba.size(), width, height);
    return nullptr;
  }
  auto t = std::make_shared<PixelTexture>(width, height, PixelFormat::Rgba8);
  // The constructor has marked the rows dirty and no GL texture exists yet, so swapping the vector
  // needs no further marking.
  t->pixels_ = std::move(rgba);
  return t;
}

std::shared_ptr<PixelTexture> PixelTexture::FromTexture(std::shared_ptr<Texture> source) {
  if (!source) return nullptr;
  auto t = std::make_shared<PixelTexture>(1, 1, PixelFormat::Rgba8);
  t->pixels_.clear();
  t->width_ = std::max(source->Width(), 1);
  t->height_ = std::max(source->Height(), 1);
  t->source_ = std::move(source);
  return t;
}

// Grows the one pending range to cover the new rows as well; rowEnd is exclusive. Rows 2 to 5 and
// then 10 to 12 leave 2 to 12, so untouched rows between them are sent too.
void PixelTexture::MarkDirty(int rowBegin, int rowEnd) {
  rowBegin = std::clamp(rowBegin, 0, height_);
  rowEnd = std::clamp(rowEnd, 0, height_);
  if (rowBegin >= rowEnd) return;
  if (dirtyBegin_ >= dirtyEnd_) {
    dirtyBegin_ = rowBegin;
    dirtyEnd_ = rowEnd;
  } else {
    dirtyBegin_ = std::min(dirtyBegin_, rowBegin);
    dirtyEnd_ = std::max(dirtyEnd_, rowEnd);
  }
}

void PixelTexture::Refuse(const std::string& why) {
  refused_ = true;
  Release();
  if (refusalLogged_) return;
  refusalLogged_ = true;
  Log::Error("Texture '{}' ({} x {}) is not uploaded: {}; it is drawn as a checker", name_, width_, height_, why);
}

std::uint32_t PixelTexture::Handle() {
  if (source_) return source_->Handle();
  const GLenum internal = format_ == PixelFormat::Alpha8 ? GL_R8 : GL_RGBA8;
  const GLenum layout = format_ == PixelFormat::Alpha8 ? GL_RED : GL_RGBA;
  // Alpha8 rows are as wide as the texture, not a multiple of 4 bytes.
  const GLint alignment = format_ == PixelFormat::Alpha8 ? 1 : 4;
  if (generation_ != GlState::Generation()) {
    texture_ = 0;
    refused_ = false;
    generation_ = GlState::Generation();
  }
  if (refused_) return GlUpload::Placeholder();
  if (!texture_) {
    if (const std::string problem = GlUpload::TextureSizeProblem(width_, height_); !problem.empty()) {
      Refuse(problem);
      return GlUpload::Placeholder();
    }
    // Clears older errors so that TakeError below reports this upload's.
    GlUpload::ClearErrors();
    glGenTextures(1, &texture_);
    // Unit 0 is the main texture's; the caller binds the right texture there right after.
    GlState::BindTexture(0, GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width_, height_, 0, layout, GL_UNSIGNED_BYTE,
                 pixels_.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    dirtyBegin_ = dirtyEnd_ = 0;
  } else if (dirtyBegin_ < dirtyEnd_) {
    GlUpload::ClearErrors();
    GlState::BindTexture(0, GL_TEXTURE_2D, texture_);
    const size_t rowBytes = static_cast<size_t>(width_) * BytesPerTexel();
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    // The pointer skips the clean rows: for a 100 wide Alpha8 image with dirtyBegin_ 3 it starts
    // at byte 300.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyBegin_, width_, dirtyEnd_ - dirtyBegin_, layout, GL_UNSIGNED_BYTE,
                    pixels_.data() + rowBytes * dirtyBegin_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    dirtyBegin_ = dirtyEnd_ = 0;
  } else {
    return texture_;
  }
  if (const std::string error = GlUpload::TakeError(); !error.empty()) {
    Refuse(error);
    return GlUpload::Placeholder();
  }
  return texture_;
}

}  // namespace eng
