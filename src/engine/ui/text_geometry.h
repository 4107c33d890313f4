// Glyph quads of a laid-out text, shared by UI texts and world texts. An outline is the text drawn
// eight times around itself in the effect colour, a shadow once at an offset, both beneath the text
// and faded with it.
#pragma once

#include "engine/core/color.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_mesh.h"

namespace eng {

enum class TextEffect { None, Outline, Shadow };

struct TextEffectStyle {
  TextEffect effect = TextEffect::None;
  Color color{0.0f, 0.0f, 0.0f, 0.5f};
  Vec2 distance{2.0f, -2.0f};  // shadow offset; an outline uses its size on each axis
};

// `texelsPerUnit`: raster density, texels per layout unit.
void AppendGlyphQuads(UiMesh& mesh, Font& font, const TextLayoutResult& layout, float texelsPerUnit,
                      const TextEffectStyle& style);

}  // namespace eng
