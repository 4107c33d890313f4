#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace eng {
struct Font::Library {
  FT_Library library = nullptr;
  Library() {
    if (FT_Init_FreeType(&library) != 0) {
      Log::Error("FreeType does not start; texts will be empty");
      library = nullptr;
    }
  }
  ~Library() {
    if (library) FT_Done_FreeType(library);
  }
};

struct Font::Face {
  std::vector<std::uint8_t> bytes;
  FT_Face face = nullptr;
  int pixelSize = 0;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

Font::Font() : library_(std::make_unique<Library>()) {}
Font::~Font() = default;

bool Font::AddFace(std::unique_ptr<Face> f) {
  FT_Library lib = library_->library;
  if (!lib || f->bytes.empty()) return false;
  if (FT_New_Memory_Face(lib, f->bytes.data(), static_cast<FT_Long>(f->bytes.size()), 0, &f->face) != 0) {
    f->face = nullptr;
    return false;
  }
  if (faces_.empty()) {
    const float em = static_cast<float>(f->face->units_per_EM > 0 ? f->face->units_per_EM : 1000);
    ascender_ = static_cast<float>(f->face->ascender) / em;
    descender_ = static_cast<float>(f->face->descender) / em;
    lineHeight_ = static_cast<float>(f->face->height) / em;
  }
  faces_.push_back(std::move(f));
  return true;
}

std::shared_ptr<Font> Font::FromFiles(const std::vector<std::string>& paths) {
  std::shared_ptr<Font> font(new Font());
  for (const std::string& path : paths) {
    std::ifstream in(path, std::ios::binary);
    auto face = std::make_unique<Face>();
    if (in) face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!font->AddFace(std::move(face))) Log::Error("Font '{}' cannot be read", path);
  }
  return font;
}

std::shared_ptr<Font> Font::FromMemory(std::vector<std::vector<std::uint8_t>> faces) {
  std::shared_ptr<Font> font(new Font());
  for (size_t i = 0; i < faces.size(); ++i) {
    const size_t bytes = faces[i].size();
    auto face = std::make_unique<Face>();
    face->bytes = std::move(faces[i]);
    if (!font->AddFace(std::move(face))) Log::Error("Font face {} of {} bytes cannot be read", i, bytes);
  }
  return font;
}

std::vector<std::string> Font::DefaultFaces() { return {kLatinFacePath, kCjkFacePath}; }

const Font::CharInfo& Font::Char(char32_t c) {
  auto it = chars_.find(c);
  if (it != chars_.end()) return it->second;
  CharInfo info;
  for (size_t i = 0; i < faces_.size(); ++i) {
    const FT_UInt g = FT_Get_Char_Index(faces_[i]->face, c);
    if (g != 0) {
      info.face = static_cast<int>(i);
      info.glyph = g;
      break;
    }
  }
  if (!faces_.empty()) {
    FT_Face f = faces_[info.face]->face;
    FT_Fixed advance = 0;
    if (FT_Get_Advance(f, info.glyph, FT_LOAD_NO_SCALE, &advance) == 0 && f->units_per_EM > 0) {
      info.advance = static_cast<float>(advance) / static_cast<float>(f->units_per_EM);
    }
  }
  return chars_.emplace(c, info).first->second;
}

int Font::RasterSizeFor(float pixels) {
  // 2^(k/6): 8, 9, 10, 11, 13, 14, 16, 18, 20, 23, ... 256.
  const float clamped = std::clamp(pixels, 8.0f, 256.0f);
  const float k = std::ceil(std::log2(clamped / 8.0f) * 6.0f - 1e-4f);
  return std::min(256, static_cast<int>(std::lround(8.0f * std::exp2(k / 6.0f))));
}

const Font::RasterGlyph& Font::Raster(const CharInfo& info, int rasterSize) {
  const std::uint64_t key = (static_cast<std::uint64_t>(info.face) << 48) |
                            (static_cast<std::uint64_t>(info.glyph) << 16) | static_cast<std::uint64_t>(rasterSize);
  auto it = rasters_.find(key);
  if (it != rasters_.end()) return it->second;
  RasterGlyph out;
  out.rasterSize = rasterSize;
  if (info.face < static_cast<int>(faces_.size())) {
    Face& f = *faces_[info.face];
    if (f.pixelSize != rasterSize) {
      FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(rasterSize));
      f.pixelSize = rasterSize;
    }
    if (FT_Load_Glyph(f.face, info.glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0 &&
        FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
      const FT_GlyphSlot slot = f.face->glyph;
      const FT_Bitmap& bm = slot->bitmap;
      const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
      GlyphAtlas::Slot place;
      if (w > 0 && h > 0 && bm.pitch > 0 && atlas_.Allocate(w, h, place)) {
        GlyphAtlas::Blit(place, bm.buffer, w, h, bm.pitch);
        const float size = static_cast<float>(GlyphAtlas::kPageSize);
        out.page = place.page;
        out.uvLo = {place.x / size, place.y / size};
        out.uvHi = {(place.x + w) / size, (place.y + h) / size};
        out.left = static_cast<float>(slot->bitmap_left);
        out.top = static_cast<float>(slot->bitmap_top);
        out.width = static_cast<float>(w);
        out.height = static_cast<float>(h);
      }
    }
  }
  return rasters_.emplace(key, out).first->second;
}

}  // namespace eng
