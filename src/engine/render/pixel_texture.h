// A texture whose pixels code writes and changes row by row: UI images and the glyph atlas. The
// pixels stay on the CPU side; the changed rows reach GL when the texture is next drawn (all of
// them again in a new context). Or a stand-in that samples another texture (a render texture) as
// it is at draw time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace eng {

enum class PixelFormat { Rgba8, Alpha8 };

class PixelTexture : public Texture {
 public:
  PixelTexture(int width, int height, PixelFormat format);
  ~PixelTexture() override;

  // RGBA8 pixels, rows from the bottom up (GL's order). Null when the size does not match.
  static std::shared_ptr<PixelTexture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba);
  // Samples `source` (kept alive) with its own size; null for no source.
  static std::shared_ptr<PixelTexture> FromTexture(std::shared_ptr<Texture> source);

  PixelFormat Format() const { return format_; }
  bool CoverageOnly() const override { return format_ == PixelFormat::Alpha8 && !source_; }

  // Writable pixels (1 byte per texel for Alpha8, 4 for Rgba8); mark what you changed.
  std::uint8_t* Pixels() { return pixels_.data(); }
  void MarkDirty(int rowBegin, int rowEnd);
  void MarkAllDirty() { MarkDirty(0, height_); }

  std::uint32_t Handle() override;

 private:
  int BytesPerTexel() const { return format_ == PixelFormat::Alpha8 ? 1 : 4; }
  void Release();
  // Logs why (once per texture) and draws the checker until the next context.
  void Refuse(const std::string& why);

  PixelFormat format_;
  std::vector<std::uint8_t> pixels_;
  std::shared_ptr<Texture> source_;
  std::uint32_t texture_ = 0;
  std::uint32_t generation_ = 0;
  int dirtyBegin_ = 0;
  int dirtyEnd_ = 0;
  bool refused_ = false;
  bool refusalLogged_ = false;
};

}  // namespace eng
