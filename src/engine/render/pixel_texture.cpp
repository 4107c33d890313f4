#include "engine/ui/ui_texture.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/ui_gl.h"

namespace eng {

UiTexture::UiTexture(int width, int height, UiTextureFormat format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format) {
  pixels_.assign(static_cast<size_t>(width_) * height_ * BytesPerTexel(), 0);
  MarkAllDirty();
}

UiTexture::~UiTexture() {
  if (gl_ != 0 && generation_ == UiGl::Generation()) glDeleteTextures(1, &gl_);
}

std::shared_ptr<UiTexture> UiTexture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    Log::Error("UiTexture: {} bytes do not make a {} x {} RGBA image", rgba.size(), width, height);
    return nullptr;
  }
  auto t = std::make_shared<UiTexture>(width, height, UiTextureFormat::Rgba8);
  t->pixels_ = std::move(rgba);
  return t;
}

std::shared_ptr<UiTexture> UiTexture::FromExternal(std::function<unsigned()> glName, int width, int height) {
  if (!glName) return nullptr;
  auto t = std::make_shared<UiTexture>(1, 1, UiTextureFormat::Rgba8);
  t->pixels_.clear();
  t->width_ = std::max(width, 1);
  t->height_ = std::max(height, 1);
  t->external_ = std::move(glName);
  return t;
}

UiTexture* UiTexture::White() {
  static UiTexture* white = [] {
    auto* t = new UiTexture(1, 1, UiTextureFormat::Rgba8);
    std::fill(t->pixels_.begin(), t->pixels_.end(), std::uint8_t{255});
    return t;
  }();
  return white;
}

void UiTexture::MarkDirty(int rowBegin, int rowEnd) {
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

unsigned UiTexture::GlTexture() {
  if (external_) return external_();
  const GLenum internal = format_ == UiTextureFormat::Alpha8 ? GL_R8 : GL_RGBA8;
  const GLenum layout = format_ == UiTextureFormat::Alpha8 ? GL_RED : GL_RGBA;
  if (gl_ == 0 || generation_ != UiGl::Generation()) {
    glGenTextures(1, &gl_);
    generation_ = UiGl::Generation();
    glBindTexture(GL_TEXTURE_2D, gl_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width_, height_, 0, layout, GL_UNSIGNED_BYTE, pixels_.data());
    dirtyBegin_ = dirtyEnd_ = 0;
    if (glGetError() != GL_NO_ERROR) Log::Error("UiTexture: upload of a {} x {} texture failed", width_, height_);
    return gl_;
  }
  if (dirtyBegin_ < dirtyEnd_) {
    glBindTexture(GL_TEXTURE_2D, gl_);
    const size_t rowBytes = static_cast<size_t>(width_) * BytesPerTexel();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyBegin_, width_, dirtyEnd_ - dirtyBegin_, layout, GL_UNSIGNED_BYTE,
                    pixels_.data() + rowBytes * dirtyBegin_);
    dirtyBegin_ = dirtyEnd_ = 0;
  }
  return gl_;
}

}  // namespace eng
