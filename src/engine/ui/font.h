// Font: FreeType faces tried in order for each character (the Latin face first, then a CJK face for
// what it lacks), with glyph bitmaps rasterised on demand into a shared atlas. Layout measures in
// units of the font size from unhinted advances, so a text lays out the same at every raster size;
// bitmaps are made at a few raster sizes (steps of about 12 %) and scaled to the size drawn.
// Each font has its own FreeType library, so fonts share nothing: not across worlds, not across threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/glyph_atlas.h"

namespace eng {

class Font {
 public:
  // What layout needs of a character.
  struct CharInfo {
    int face = 0;
    unsigned glyph = 0;    // 0: no face has it (drawn as the first face's missing-glyph box)
    float advance = 0.0f;  // in em (multiply by the font size)
  };
  // A rasterised glyph; sizes in texels of its raster size.
  struct RasterGlyph {
    PixelTexture* page = nullptr;  // null: nothing to draw (a space)
    Vec2 uvLo{0.0f}, uvHi{0.0f};
    float left = 0.0f, top = 0.0f;  // bitmap's left edge and top edge from the pen on the baseline
    float width = 0.0f, height = 0.0f;
    int rasterSize = 0;
  };

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // A face file and a character it is there for, which a face standing in for it must have too.
  struct FaceFile {
    std::string path;
    char32_t sample = U'A';
  };

  // Faces from files, in fallback order; a face that cannot be read (missing, not a font, or its
  // glyphs do not render) is logged and left out.
  static std::shared_ptr<Font> FromFiles(const std::vector<std::string>& paths);
  // The same, but a face that cannot be read is replaced by the first font file under `standInFolder`
  // (its subfolders too; sans-serif bold faces first, then by path) that reads and has its sample.
  // With no face at all the font is not Ok(): its texts would be invisible (AppHost refuses to start).
  static std::shared_ptr<Font> FromFaceFiles(const std::vector<FaceFile>& faces, const std::string& standInFolder);
  // Faces from font file bytes (e.g. read from a resource pack), in fallback order.
  static std::shared_ptr<Font> FromMemory(std::vector<std::vector<std::uint8_t>> faces);
  // The faces of the default font, in fallback order: DejaVu Sans Bold, then WenQuanYi Micro Hei
  // (the face the game's Chinese texts draw with). A world's UiRenderer holds the font made of them.
  static std::vector<std::string> DefaultFaces();
  // The same with their samples: a Latin letter and a Chinese character.
  static std::vector<FaceFile> DefaultFaceFiles();
  static constexpr const char* kLatinFacePath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr const char* kCjkFacePath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  // Where stand-ins for the default faces are looked for.
  static constexpr const char* kSystemFontFolder = "/usr/share/fonts";
  // Stand-in candidates read before giving up on one face: a desktop may have thousands of fonts.
  static constexpr std::size_t kMaxStandInsTried = 64;

  bool Ok() const { return !faces_.empty(); }
  size_t FaceCount() const { return faces_.size(); }

  // Of the first face, in em.
  float Ascender() const { return ascender_; }
  float Descender() const { return descender_; }  // negative: below the baseline
  float LineHeight() const { return lineHeight_; }

  const CharInfo& Char(char32_t c);
  const RasterGlyph& Raster(const CharInfo& info, int rasterSize);
  // The raster size used to draw at `pixels` screen pixels per em.
  static int RasterSizeFor(float pixels);
  size_t AtlasPageCount() const { return atlas_.PageCount(); }

 private:
  struct Face;
  struct Library;
  Font();
  // Opens a face from its bytes; null (with why) when FreeType refuses it or its sample does not render.
  std::unique_ptr<Face> OpenFace(std::vector<std::uint8_t> bytes, char32_t sample, std::string& why);
  void AddFace(std::unique_ptr<Face> face);

  std::unique_ptr<Library> library_;  // before the faces: they are done before it
  std::vector<std::unique_ptr<Face>> faces_;
  float ascender_ = 0.8f;
  float descender_ = -0.2f;
  float lineHeight_ = 1.2f;
  std::unordered_map<char32_t, CharInfo> chars_;
  std::map<std::uint64_t, RasterGlyph> rasters_;
  GlyphAtlas atlas_;
};

}  // namespace eng
