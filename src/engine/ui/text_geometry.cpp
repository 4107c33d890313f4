/*
 * Turns laid-out glyphs into textured quads. Each pass fetches a raster for every glyph, scales it
 * back to layout units and appends it at an offset; effect passes come before the plain one, so
 * the text ends up on top.
 */
#include "engine/ui/text_geometry.h"

#include <cmath>
#include <vector>

namespace eng {
namespace {

void AppendPass(UiMesh& mesh, Font& font, const TextLayoutResult& layout, float texelsPerUnit, const Vec2& offset,
                const Color* effectColor) {
  for (const LaidGlyph& g : layout.glyphs) {
    const Font::RasterGlyph& r = font.Raster(g.info, Font::RasterSizeFor(g.size * texelsPerUnit));
    if (!r.page) continue;
    // Scales texels to layout units: a size of 32 rastered at 64 gives 0.5, so a bitmap 40 texels
    // wide covers 20 units.
    const float k = g.size / static_cast<float>(r.rasterSize);
    const Vec2 lo{g.pen.x + r.left * k + offset.x, g.pen.y + (r.top - r.height) * k + offset.y};
    const Vec2 hi{lo.x + r.width * k, lo.y + r.height * k};
    Color c = g.color;
    // Rich-text colours do not reach the effect, but alpha does: 0.5 on a glyph at 0.5 gives 0.25.
    if (effectColor) c = {effectColor->r, effectColor->g, effectColor->b, effectColor->a * g.color.a};
    mesh.SetTexture(r.page);
    mesh.AddQuad(lo, hi, r.uvLo, r.uvHi, c);
  }
}

}  // namespace

void AppendGlyphQuads(UiMesh& mesh, Font& font, const TextLayoutResult& layout, float texelsPerUnit,
                      const TextEffectStyle& style) {
  if (texelsPerUnit <= 0.0f) texelsPerUnit = 1.0f;
  if (style.effect == TextEffect::Shadow) {
    AppendPass(mesh, font, layout, texelsPerUnit, style.distance, &style.color);
  } else if (style.effect == TextEffect::Outline) {
    const float dx = std::fabs(style.distance.x), dy = std::fabs(style.distance.y);
    const Vec2 offsets[8] = {{-dx, -dy}, {0, -dy}, {dx, -dy}, {-dx, 0}, {dx, 0}, {-dx, dy}, {0, dy}, {dx, dy}};
    for (const Vec2& o : offsets) AppendPass(mesh, font, layout, texelsPerUnit, o, &style.color);
  }
  AppendPass(mesh, font, layout, texelsPerUnit, Vec2(0.0f), nullptr);
}

}  // namespace eng
