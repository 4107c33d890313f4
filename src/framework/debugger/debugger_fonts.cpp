#include "framework/debugger/debugger_fonts.h"

#include <imgui.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/font.h"

namespace fw {

bool LoadDebuggerFonts(ImFontAtlas& atlas, const std::string& cjkFacePath) {
  ImFontConfig latin;
  latin.SizePixels = kDebuggerFontPixels;
  atlas.AddFontDefault(&latin);

  // Read here: ImGui stops the program on a font file it cannot open.
  std::ifstream in(cjkFacePath, std::ios::binary);
  const std::vector<char> bytes(in ? std::vector<char>(std::istreambuf_iterator<char>(in), {}) : std::vector<char>{});
  bool merged = false;
  if (bytes.empty()) {
    eng::Log::Warning("Debugger font '{}' cannot be read; Chinese lines show as '?'", cjkFacePath);
  } else {
    // The atlas frees the copy it is given.
    void* data = ImGui::MemAlloc(bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<char*>(data));
    ImFontConfig cjk;
    cjk.MergeMode = true;
    cjk.PixelSnapH = true;
    cjk.OversampleH = 1;
    cjk.OversampleV = 1;
    merged = atlas.AddFontFromMemoryTTF(data, static_cast<int>(bytes.size()), kDebuggerFontPixels, &cjk,
                                        atlas.GetGlyphRangesChineseSimplifiedCommon()) != nullptr;
    if (!merged) eng::Log::Warning("Debugger font '{}' is not a font; Chinese lines show as '?'", cjkFacePath);
  }
  if (!atlas.Build()) {
    eng::Log::Error("Debugger font atlas not built");
    return false;
  }
  // The glyphs are in the atlas now; the face's megabytes are not needed again.
  atlas.ClearInputData();
  return merged;
}

bool LoadDebuggerFonts(ImFontAtlas& atlas) { return LoadDebuggerFonts(atlas, eng::Font::kCjkFacePath); }

}  // namespace fw
