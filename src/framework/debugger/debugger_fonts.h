// The debugger window's faces: ImGui's own Latin face, with WenQuanYi Micro Hei (the face the game's
// Chinese texts use, eng::Font::kCjkFacePath) merged in for the common simplified Chinese characters,
// so Chinese log lines draw as themselves and not as "?". Only ImGui's common set of about 2500
// characters goes into the atlas, rasterised without oversampling: the atlas is 512 x 1024 texels
// (2 MB as the RGBA texture the window draws from) instead of the many 4096-texel pages that the
// whole CJK range would take.
#pragma once

#include <string>

struct ImFontAtlas;

namespace fw {

inline constexpr float kDebuggerFontPixels = 13.0f;

// Adds the faces to `atlas` and builds it. Without the Chinese face (logged) the Latin one still
// draws; false then. `cjkFacePath` is for tests that stand in another file.
bool LoadDebuggerFonts(ImFontAtlas& atlas, const std::string& cjkFacePath);
bool LoadDebuggerFonts(ImFontAtlas& atlas);

}  // namespace fw
