// Textures a material can read: Texture2D (pixels from a PNG or from code) and RenderTexture
// (what a camera drew). Pixels stay on the CPU so a new GL context can be given them again; GL
// objects are made on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace eng {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Nearest, Bilinear, Trilinear };

class Texture {
 public:
  virtual ~Texture() = default;
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // For the renderer: the GL texture to sample, made or updated when needed; 0 when there is none.
  // A texture GL did not take (too large for the GPU, an upload error) answers GlUpload's checker.
  virtual std::uint32_t Handle() = 0;
  // Coverage in one channel (the glyph atlas): drawn as white with that alpha.
  virtual bool CoverageOnly() const { return false; }

 protected:
  int width_ = 0;
  int height_ = 0;
  std::string name_;
};

class Texture2D : public Texture {
 public:
  // RGBA8 pixels, rows from the bottom up (GL's order). Null (logged) when the size does not match.
  static std::shared_ptr<Texture2D> FromPixels(int width, int height, std::vector<Color32> pixels,
                                               std::string name = {});
  // The largest image decoded: a few bytes of header may declare any size, and decoding allocates it
  // all before the pixel data is found short. The game's largest textures are 1024 x 1024 (the
  // height map, a glyph atlas page): 8 times that per side, 16 times its pixels.
  static constexpr int kMaxImageSide = 8192;
  static constexpr std::int64_t kMaxImagePixels = std::int64_t{4096} * 4096;
  // Empty when `bytes` are a PNG whose header declares a size within those limits and whose chunks
  // all end inside the file, else why not (the declared size and the limits, or "not an image: ...").
  static std::string ImageSizeProblem(std::span<const std::uint8_t> bytes);
  // A PNG from memory or a file; null (logged) when it does not decode.
  static std::shared_ptr<Texture2D> FromImageBytes(std::span<const std::uint8_t> bytes, std::string name = {});
  static std::shared_ptr<Texture2D> Load(const std::string& path);
  // A new 1 x 1 texture of one colour (RenderAssets shares one per colour within a world).
  static std::shared_ptr<Texture2D> Solid(const Color& color);
  // A new white disc fading to transparent at its rim: the default particle.
  static std::shared_ptr<Texture2D> SoftCircle();

  ~Texture2D() override;

  const std::vector<Color32>& Pixels() const { return pixels_; }
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  // Sends changed pixels to GL at next use.
  void Apply() { dirty_ = true; }

  TextureWrap Wrap() const { return wrap_; }
  void SetWrap(TextureWrap wrap);
  TextureFilter Filter() const { return filter_; }
  void SetFilter(TextureFilter filter);

  std::uint32_t Handle() override;

 private:
  Texture2D() = default;
  void Release();
  // Logs why (once per texture) and draws the checker until the next context.
  void Refuse(const std::string& why);

  std::vector<Color32> pixels_;
  TextureWrap wrap_ = TextureWrap::Repeat;
  TextureFilter filter_ = TextureFilter::Trilinear;
  bool dirty_ = true;
  bool samplingDirty_ = true;
  bool refused_ = false;
  bool refusalLogged_ = false;
  std::uint32_t texture_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace eng
