// Lays a text out in a rect: rich-text runs, lines broken at '\n' and (when wrapping) at spaces or
// between CJK characters, or inside a word that is wider than the rect; lines aligned within the
// rect. Sizes are in rect units. Best fit picks the largest size from MinSize to MaxSize at which the
// text fits the rect, scaling <size> runs with it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/ui/font.h"
#include "engine/ui/text_anchor.h"
#include "engine/ui/ui_rect.h"

namespace eng {

// The most characters a text lays out, more than any screen can show: the rest of a longer text is
// cut, so a text set from data of any length costs at most this much to lay out and draw.
inline constexpr std::size_t kMaxTextGlyphs = 4096;

struct TextSettings {
  std::shared_ptr<Font> font;
  float fontSize = 32.0f;
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;
  bool richText = true;
  bool bestFit = false;
  float minSize = 10.0f;
  float maxSize = 40.0f;
};

struct LaidGlyph {
  Font::CharInfo info;
  float size = 0.0f;
  Color color;
  Vec2 pen{0.0f};  // origin on the baseline, in rect space
};

struct TextLayoutResult {
  std::vector<LaidGlyph> glyphs;
  float width = 0.0f;   // widest line
  float height = 0.0f;  // all lines
  int lineCount = 0;
  float fontSize = 0.0f;    // the size used (best fit may change it)
  std::size_t cutFrom = 0;  // the characters of a text cut to kMaxTextGlyphs, else 0
};

// Warns once per text (the caller resets `warned` when the text changes) that `layout` was cut.
void WarnIfCut(const TextLayoutResult& layout, const std::string& owner, bool& warned);

TextLayoutResult LayoutText(const std::string& text, const TextSettings& settings, const UiRect& rect);

}  // namespace eng
