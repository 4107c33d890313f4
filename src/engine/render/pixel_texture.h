// A texture for the UI: pixels kept on the CPU side and uploaded to GL when first drawn (and again
// after a change or a lost context), or a GL texture made elsewhere that the UI only samples.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

enum class UiTextureFormat { Rgba8, Alpha8 };

class UiTexture {
 public:
  UiTexture(int width, int height, UiTextureFormat format);
  ~UiTexture();
  UiTexture(const UiTexture&) = delete;
  UiTexture& operator=(const UiTexture&) = delete;

  // RGBA8 pixels, rows from the bottom up (GL's order). Null when the size does not match.
  static std::shared_ptr<UiTexture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // Samples a texture owned by someone else (e.g. the renderer's), asking `glName` for its GL name
  // each time it draws, so the owner may make it again in a new context; the function should hold
  // the owner alive. The UI never deletes it.
  static std::shared_ptr<UiTexture> FromExternal(std::function<unsigned()> glName, int width, int height);
  // 1 x 1 opaque white: what an image without a sprite draws with.
  static UiTexture* White();

  int Width() const { return width_; }
  int Height() const { return height_; }
  UiTextureFormat Format() const { return format_; }

  // Writable pixels (1 byte per texel for Alpha8, 4 for Rgba8); mark what you changed.
  std::uint8_t* Pixels() { return pixels_.data(); }
  void MarkDirty(int rowBegin, int rowEnd);
  void MarkAllDirty() { MarkDirty(0, height_); }

  // The GL name, uploading what is due first. Needs a current GL context.
  unsigned GlTexture();

 private:
  int BytesPerTexel() const { return format_ == UiTextureFormat::Alpha8 ? 1 : 4; }

  int width_;
  int height_;
  UiTextureFormat format_;
  std::vector<std::uint8_t> pixels_;
  std::function<unsigned()> external_;
  unsigned gl_ = 0;
  unsigned generation_ = 0;
  int dirtyBegin_ = 0;
  int dirtyEnd_ = 0;
};

}  // namespace eng
