/*
 * Opens font faces with FreeType and rasterises their glyphs into an atlas on demand. Text is
 * served in two steps: Char picks the face and glyph for a character, then Raster draws that glyph
 * at a pixel size. Both cache every result, including misses, so a character or glyph is worked
 * out once. The order of the faces matters: the first one supplies the line metrics, and a
 * character comes from the first face that maps it.
 */
#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace eng {
// Owns one FreeType instance. FT_Done_FreeType also destroys the faces opened from it, so every
// Face has to be gone before its Library. If the start fails the pointer stays null and OpenFace
// refuses each face.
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
  // FreeType reads from this buffer for as long as the face is open and makes no copy, so it must
  // not be changed or freed earlier. The destructor's body closes the face before the members are
  // destroyed.
  std::vector<std::uint8_t> bytes;
  FT_Face face = nullptr;
  // The size last set on the face, which lets Raster skip setting it again.
  int pixelSize = 0;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

Font::Font() : library_(std::make_unique<Library>()) {}
// Defined here because destroying the owned Library and Face objects needs their full types.
Font::~Font() = default;

namespace {

// Larger than any face a system ships (a CJK collection is tens of MB); a bigger file is not read.
constexpr std::uintmax_t kMaxFontFileBytes = std::uintmax_t{64} << 20;
constexpr FT_UInt kProbePixels = 32;

// Checks the size before reading, so an oversized file never reaches memory; exactly 64 MiB
// (67,108,864 bytes) is still accepted. An empty file succeeds here and is refused by OpenFace. On
// failure the reason is left in `why` for the caller's log.
bool ReadFontFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& why) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    why = "no such file";
    return false;
  }
  if (size > kMaxFontFileBytes) {
    why = fmt::format("{} bytes, more than the {} a font may have", size, kMaxFontFileBytes);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "the file does not open";
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// A character the face maps that draws ink: `sample`, else the first mapped one past the controls
// and the space.
FT_UInt ProbeGlyph(FT_Face face, char32_t sample) {
  // Glyph index 0 means the face has no glyph for the character.
  if (const FT_UInt g = FT_Get_Char_Index(face, sample); g != 0) return g;
  FT_UInt g = 0;
  FT_ULong code = FT_Get_First_Char(face, &g);
  // Looks at no more than 256 mapped characters. FT_Get_Next_Char sets the glyph to 0 at the end
  // of the map, which also ends the loop.
  for (int i = 0; i < 256 && g != 0; ++i, code = FT_Get_Next_Char(face, code, &g)) {
    if (code > 0x20) return g;
  }
  return 0;
}

// Font files under `folder` in the order they are tried as stand-ins: sans-serif bold faces first
// (the look of the game's own), then by path.
std::vector<std::string> StandInCandidates(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  // The error-code overloads do not throw: a missing folder gives an empty list, and an error
  // midway ends the walk with what was found so far.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::string ext = it->path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if ((ext == ".ttf" || ext == ".otf" || ext == ".ttc") && it->is_regular_file(ec)) found.push_back(it->path());
  }
  auto rank = [](const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const bool sans = name.find("Sans") != std::string::npos && name.find("Mono") == std::string::npos;
    const bool bold = name.find("Bold") != std::string::npos;
    // Lower is tried sooner: a name with Sans and Bold ranks 0, Sans alone 1, Bold without Sans 2
    // and neither 3. A Mono name does not count as sans, so "SansMono-Bold" ranks 2. The match is
    // case-sensitive.
    return (sans ? 0 : 2) + (bold ? 0 : 1);
  };
  std::sort(found.begin(), found.end(), [&](const std::string& a, const std::string& b) {
    const int ra = rank(a), rb = rank(b);
    // Directory order is unspecified, so the path settles ties and makes the choice repeatable.
    return ra != rb ? ra < rb : a < b;
  });
  return found;
}

}  // namespace

// Returns a face only after it has opened, mapped a character and rendered it; otherwise returns
// null with the reason in `why`. The face is left at the probe size, which pixelSize records so
// that Raster knows to change it.
std::unique_ptr<Font::Face> Font::OpenFace(std::vector<std::uint8_t> bytes, char32_t sample, std::string& why) {
  FT_Library lib = library_->library;
  if (!lib) {
    why = "FreeType did not start";
    return nullptr;
  }
  if (bytes.empty()) {
    why = "the file is empty";
    return nullptr;
  }
  auto f = std::make_unique<Face>();
  // The bytes move into the Face first, so the pointer given to FreeType stays valid for the
  // face's life. Index 0 opens the first face of a collection.
  f->bytes = std::move(bytes);
  if (const FT_Error error =
          FT_New_Memory_Face(lib, f->bytes.data(), static_cast<FT_Long>(f->bytes.size()), 0, &f->face);
      error != 0) {
    f->face = nullptr;
    why = fmt::format("not a font FreeType reads (error {})", error);
    return nullptr;
  }
  // Damaged tables may still open: one glyph is drawn to know that the face draws at all.
  const FT_UInt glyph = ProbeGlyph(f->face, sample);
  if (glyph == 0) {
    why = "it maps no character";
    return nullptr;
  }
  FT_Set_Pixel_Sizes(f->face, 0, kProbePixels);
  f->pixelSize = static_cast<int>(kProbePixels);
  // Uses the same load flags and render mode as Raster, so the probe exercises the path that real
  // text takes.
  if (FT_Load_Glyph(f->face, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0 ||
      FT_Render_Glyph(f->face->glyph, FT_RENDER_MODE_NORMAL) != 0 || f->face->glyph->bitmap.width == 0 ||
      f->face->glyph->bitmap.rows == 0) {
    why = "its glyphs do not render";
    return nullptr;
  }
  return f;
}

// The first face's metrics are stored per em, to be multiplied by a text size: an ascender of 1900
// in a 2000-unit em becomes 0.95. A face that reports no em size is divided by 1000 instead.
void Font::AddFace(std::unique_ptr<Face> f) {
  if (faces_.empty()) {
    const float em = static_cast<float>(f->face->units_per_EM > 0 ? f->face->units_per_EM : 1000);
    ascender_ = static_cast<float>(f->face->ascender) / em;
    descender_ = static_cast<float>(f->face->descender) / em;
    lineHeight_ = static_cast<float>(f->face->height) / em;
  }
  faces_.push_back(std::move(f));
}

std::shared_ptr<Font> Font::FromFiles(const std::vector<std::string>& paths) {
  std::vector<FaceFile> faces;
  for (const std::string& path : paths) faces.push_back({path});
  return FromFaceFiles(faces, {});
}

std::shared_ptr<Font> Font::FromFaceFiles(const std::vector<FaceFile>& faces, const std::string& standInFolder) {
  std::shared_ptr<Font> font(new Font());
  std::vector<std::string> candidates;
  bool listed = false;
  std::vector<std::string> used;
  for (const FaceFile& file : faces) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    std::unique_ptr<Face> face;
    if (ReadFontFile(file.path, bytes, why)) face = font->OpenFace(std::move(bytes), file.sample, why);
    if (face) {
      font->AddFace(std::move(face));
      used.push_back(file.path);
      continue;
    }
    Log::Error("Font '{}' cannot be read: {}", file.path, why);
    if (standInFolder.empty()) continue;
    // The folder is searched only at the first failure, and the list is reused for later ones.
    if (!listed) candidates = StandInCandidates(standInFolder);
    listed = true;
    std::size_t tried = 0;
    bool replaced = false;
    for (const std::string& candidate : candidates) {
      if (tried >= kMaxStandInsTried) break;
      // The failed file and faces already in use are passed over without counting towards the
      // limit, which starts afresh for each failed file.
      if (candidate == file.path || std::find(used.begin(), used.end(), candidate) != used.end()) continue;
      ++tried;
      std::vector<std::uint8_t> standInBytes;
      std::string standInWhy;
      if (!ReadFontFile(candidate, standInBytes, standInWhy)) continue;
      face = font->OpenFace(std::move(standInBytes), file.sample, standInWhy);
      if (!face || FT_Get_Char_Index(face->face, file.sample) == 0) continue;
      Log::Warning("Font '{}' stands in for '{}'", candidate, file.path);
      font->AddFace(std::move(face));
      used.push_back(candidate);
      replaced = true;
      break;
    }
    if (!replaced) Log::Error("No font under '{}' stands in for '{}'", standInFolder, file.path);
  }
  return font;
}

std::shared_ptr<Font> Font::FromMemory(std::vector<std::vector<std::uint8_t>> faces) {
  std::shared_ptr<Font> font(new Font());
  for (size_t i = 0; i < faces.size(); ++i) {
    // Read before the move below empties the vector, so the error can report the real size.
    const size_t bytes = faces[i].size();
    std::string why;
    if (auto face = font->OpenFace(std::move(faces[i]), U'A', why)) {
      font->AddFace(std::move(face));
    } else {
      Log::Error("Font face {} of {} bytes cannot be read: {}", i, bytes, why);
    }
  }
  return font;
}

std::vector<std::string> Font::DefaultFaces() { return {kLatinFacePath, kCjkFacePath}; }

std::vector<Font::FaceFile> Font::DefaultFaceFiles() { return {{kLatinFacePath, U'A'}, {kCjkFacePath, U'矿'}}; }

// Tries the faces in order and stops at the first that maps the character. If none does, the entry
// keeps its default face and glyph, and that result is cached too.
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
    // Unscaled advances are in font units, so dividing by the em gives a width for any text size:
    // 1200 of 2000 units is 0.6 em.
    if (FT_Get_Advance(f, info.glyph, FT_LOAD_NO_SCALE, &advance) == 0 && f->units_per_EM > 0) {
      info.advance = static_cast<float>(advance) / static_cast<float>(f->units_per_EM);
    }
  }
  return chars_.emplace(c, info).first->second;
}

// Rounds up to one of a few sizes, six per doubling, so nearby text sizes share rasters. For 15
// pixels, log2(15 / 8) * 6 is about 5.44, which rounds up to step 6 and gives 8 * 2 = 16.
int Font::RasterSizeFor(float pixels) {
  // 2^(k/6): 8, 9, 10, 11, 13, 14, 16, 18, 20, 23, ... 256.
  const float clamped = std::clamp(pixels, 8.0f, 256.0f);
  // The small subtraction absorbs rounding error, so a size lying exactly on a step, such as 16,
  // does not slip to the next one, 18.
  const float k = std::ceil(std::log2(clamped / 8.0f) * 6.0f - 1e-4f);
  return std::min(256, static_cast<int>(std::lround(8.0f * std::exp2(k / 6.0f))));
}

const Font::RasterGlyph& Font::Raster(const CharInfo& info, int rasterSize) {
  // Packs the size into the low 16 bits, the glyph into the next 32 and the face above them. Sizes
  // have to stay below 65536 or they would run into the glyph bits; RasterSizeFor stops at 256.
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
      // A glyph without ink, such as a space, takes no atlas slot and keeps the default placement
      // values. The same happens when the atlas has no room. The positive pitch means the rows run
      // from top to bottom.
      if (w > 0 && h > 0 && bm.pitch > 0 && atlas_.Allocate(w, h, place)) {
        GlyphAtlas::Blit(place, bm.buffer, w, h, bm.pitch);
        const float size = static_cast<float>(GlyphAtlas::kPageSize);
        out.page = place.page;
        out.uvLo = {place.x / size, place.y / size};
        out.uvHi = {(place.x + w) / size, (place.y + h) / size};
        // Offsets in raster pixels: from the pen to the bitmap's left edge, and from the baseline
        // up to its top row.
        out.left = static_cast<float>(slot->bitmap_left);
        out.top = static_cast<float>(slot->bitmap_top);
        out.width = static_cast<float>(w);
        out.height = static_cast<float>(h);
      }
    }
  }
  // Failed and empty results are stored as well, so they are not tried again on later calls.
  return rasters_.emplace(key, out).first->second;
}

}  // namespace eng
