/*
 * Turns PNG bytes or computed colours into CPU pixel arrays, and brings a GL texture into step
 * with them on demand. A file passes through byte reading, header and chunk checks and decoding,
 * then FromPixels, where the object is built. Setters change only CPU state and dirty flags;
 * Handle() does the uploading, so it needs a current GL context. Because the pixels stay in
 * memory, a change of GlState's generation simply leads to a fresh upload.
 */
#include "engine/render/texture.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/render/gl_state.h"
#include "engine/render/gl_upload.h"

// PNG only: the game ships no other format, and Debian's JPEG decoder writes past its Huffman
// tables for a 17-byte file whose code counts add up to more than 256.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// The decoder's own bound, behind the header check below.
#define STBI_MAX_DIMENSIONS 8192
#include <stb_image.h>

// Keeps both bounds equal, so a side accepted by the header check is not refused by the decoder's
// own limit.
static_assert(STBI_MAX_DIMENSIONS == eng::Texture2D::kMaxImageSide);

namespace eng {

namespace {

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::shared_ptr<Texture2D> Texture2D::FromPixels(int width, int height, std::vector<Color32> pixels, std::string name) {
  // The signs are tested before the casts, which would turn a negative side into a huge count.
  // Multiplying as size_t keeps large sides from overflowing int.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    Log::Error("Texture '{}': {} pixels do not make {} x {}", name, pixels.size(), width, height);
    return nullptr;
  }
  // The constructor is private, which rules out make_shared.
  std::shared_ptr<Texture2D> t(new Texture2D());
  t->width_ = width;
  t->height_ = height;
  t->pixels_ = std::move(pixels);
  t->name_ = std::move(name);
  return t;
}

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Needs four readable bytes at `p`. They are widened before shifting, since a first byte of 0x80
// or more would not fit a signed int; 00 00 01 00 gives 256.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

bool IsPng(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= sizeof kPngSignature &&
         std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin());
}

// The size the header chunk (IHDR, first after the signature) declares; false when there is none.
// Read here because the decoder refuses sizes it finds too large with a reason of its own that its
// format probe then overwrites with "unknown image type".
bool PngDeclaredSize(std::span<const std::uint8_t> bytes, std::uint32_t& width, std::uint32_t& height) {
  // 8 bytes of signature, 8 of chunk length and type, and 13 of IHDR data: 29 bytes, checked
  // before any field is read.
  constexpr size_t kHeaderEnd = sizeof kPngSignature + 8 + 13;
  if (bytes.size() < kHeaderEnd || BigEndian32(&bytes[8]) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0) {
    return false;
  }
  width = BigEndian32(&bytes[16]);
  height = BigEndian32(&bytes[20]);
  return true;
}

// Empty when every chunk of a PNG ends inside the file. The decoder grows its buffer to a chunk's
// declared length before reading it, so a short file declaring a 1 GB chunk had that allocated.
std::string PngChunkProblem(std::span<const std::uint8_t> bytes) {
  // Starting here relies on IsPng having passed: with fewer than 8 bytes the unsigned subtraction
  // below would wrap.
  size_t at = sizeof kPngSignature;
  while (bytes.size() - at >= 8) {
    // Held in 64 bits so that adding 12 cannot wrap: in 32 bits, 0xFFFFFFFF + 12 would come out as
    // 11 and pass.
    const std::uint64_t length = BigEndian32(&bytes[at]);
    const bool last = std::memcmp(&bytes[at + 4], "IEND", 4) == 0;
    // The 12 are the length, type and checksum fields around the data. With 20 bytes left, a chunk
    // may declare at most 8.
    if (length + 12 > bytes.size() - at) {
      return "a chunk declares " + std::to_string(length) + " bytes, more than the file has left";
    }
    at += static_cast<size_t>(length) + 12;
    if (last) break;
  }
  return {};
}

}  // namespace

std::string Texture2D::ImageSizeProblem(std::span<const std::uint8_t> bytes) {
  // The decoder takes its length as an int, so a larger buffer could not be passed to it.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return "no image data";
  if (!IsPng(bytes)) return "not an image: no PNG signature (images are PNG files)";
  std::uint32_t w = 0, h = 0;
  if (!PngDeclaredSize(bytes, w, h)) return "not an image: the PNG has no header chunk";
  // Both limits matter: 8192 x 2048 just reaches the total of 16777216, while 8192 x 8192 passes
  // per side but has four times too many pixels.
  if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide ||
      std::uint64_t{w} * std::uint64_t{h} > static_cast<std::uint64_t>(kMaxImagePixels)) {
    return fmt::format("it declares {} x {} pixels; an image may have at most {} per side and {} in all", w, h,
                       kMaxImageSide, kMaxImagePixels);
  }
  if (std::string problem = PngChunkProblem(bytes); !problem.empty()) return problem;
  int iw = 0, ih = 0, channels = 0;
  // This probes the header without decoding pixels, so damaged pixel data still gets past here and
  // fails in FromImageBytes.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &iw, &ih, &channels)) {
    return "not an image: the PNG header does not parse";
  }
  return {};
}

std::shared_ptr<Texture2D> Texture2D::FromImageBytes(std::span<const std::uint8_t> bytes, std::string name) {
  if (const std::string problem = ImageSizeProblem(bytes); !problem.empty()) {
    Log::Error("Texture '{}' is refused: {}", name, problem);
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  // Image files store the top row first; GL wants the bottom row first.
  stbi_set_flip_vertically_on_load(1);
  // Asks for four channels whatever the file stores, so the result can be copied straight into
  // Color32; `channels` receives the file's own count.
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    Log::Error("Texture '{}' does not decode: {}", name, stbi_failure_reason());
    return nullptr;
  }
  std::vector<Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  std::memcpy(pixels.data(), data, pixels.size() * sizeof(Color32));
  stbi_image_free(data);
  return FromPixels(w, h, std::move(pixels), std::move(name));
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Texture file '{}' cannot be opened", path);
    return nullptr;
  }
  // The extra parentheses keep this from being parsed as a function declaration. An empty file
  // gives an empty vector, refused later as "no image data".
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromImageBytes(bytes, path);
}

std::shared_ptr<Texture2D> Texture2D::Solid(const Color& color) {
  return FromPixels(1, 1, {Color32{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)}}, "solid");
}

std::shared_ptr<Texture2D> Texture2D::SoftCircle() {
  constexpr int kSize = 64;
  std::vector<Color32> pixels(kSize * kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Maps pixel centres to -1..1, symmetric about the middle: column 0 gives -0.984375 and
      // column 63 gives +0.984375.
      float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
      float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
      float r = std::sqrt(dx * dx + dy * dy);
      // Corners lie further than 1 from the centre, so the clamp makes them fully transparent.
      float a = std::clamp(1.0f - r, 0.0f, 1.0f);
      // Smoothstep flattens the fade at centre and rim; halfway out, a = 0.5 gives alpha 128.
      // Colour stays white even where transparent, so filtering does not darken the rim.
      pixels[static_cast<size_t>(y * kSize + x)] = Color32{255, 255, 255, ToByte(a * a * (3.0f - 2.0f * a))};
    }
  }
  auto t = FromPixels(kSize, kSize, std::move(pixels), "soft circle");
  t->SetWrap(TextureWrap::Clamp);
  return t;
}

Texture2D::~Texture2D() { Release(); }

void Texture2D::Release() {
  // A name from an earlier generation died with its context, and the same number may now belong to
  // another texture, so it is only dropped.
  if (texture_ && generation_ == GlState::Generation()) {
    GlState::ForgetTexture(texture_);
    glDeleteTextures(1, &texture_);
  }
  texture_ = 0;
}

// Coordinates outside read the nearest edge pixel: (-5, 3) reads (0, 3). FromPixels guarantees at
// least one pixel, so the clamp ranges are valid.
Color32 Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<size_t>(y * width_ + x)];
}

// Unlike GetPixel, writes outside are ignored. A change stays on the CPU until Apply() marks it
// for upload.
void Texture2D::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y * width_ + x)] = c;
}

void Texture2D::SetWrap(TextureWrap wrap) {
  wrap_ = wrap;
  samplingDirty_ = true;
}

void Texture2D::SetFilter(TextureFilter filter) {
  filter_ = filter;
  samplingDirty_ = true;
  // Mipmaps are made with the pixels.
  if (filter == TextureFilter::Trilinear) dirty_ = true;
}

// Leaves texture_ at 0 and refused_ set, so Handle() stops retrying on each use. No generation
// check is needed before deleting, because Handle() has just matched it.
void Texture2D::Refuse(const std::string& why) {
  refused_ = true;
  if (texture_) {
    GlState::ForgetTexture(texture_);
    glDeleteTextures(1, &texture_);
    texture_ = 0;
  }
  if (refusalLogged_) return;
  refusalLogged_ = true;
  Log::Error("Texture '{}' ({} x {}) is not uploaded: {}; it is drawn as a checker", name_, width_, height_, why);
}

GLuint Texture2D::Handle() {
  // In a new context the old name means nothing, so it is forgotten without deletion, and a
  // refused texture gets another try.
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
    glGenTextures(1, &texture_);
    // A new GL object has neither pixels nor parameters, so both must be sent even if nothing
    // changed on the CPU.
    dirty_ = samplingDirty_ = true;
  }
  if (!dirty_ && !samplingDirty_) return texture_;
  // Unit 0 is the main texture's; the renderer binds the right texture there right after.
  GlState::BindTexture(0, GL_TEXTURE_2D, texture_);
  if (dirty_) {
    // Errors left by earlier GL calls would otherwise be blamed on this upload and get the texture
    // refused.
    GlUpload::ClearErrors();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    if (filter_ == TextureFilter::Trilinear) glGenerateMipmap(GL_TEXTURE_2D);
    dirty_ = false;
    // Read after the mipmaps are made, so a failure there counts too.
    if (const std::string error = GlUpload::TakeError(); !error.empty()) {
      Refuse(error);
      return GlUpload::Placeholder();
    }
  }
  if (samplingDirty_) {
    const GLint wrap = wrap_ == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Trilinear is the starting case. Nearest replaces both filters, Bilinear only the minifying
    // one, since magnification never uses mipmaps.
    GLint minFilter = GL_LINEAR_MIPMAP_LINEAR, magFilter = GL_LINEAR;
    if (filter_ == TextureFilter::Nearest) minFilter = magFilter = GL_NEAREST;
    if (filter_ == TextureFilter::Bilinear) minFilter = GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    samplingDirty_ = false;
  }
  return texture_;
}

}  // namespace eng
