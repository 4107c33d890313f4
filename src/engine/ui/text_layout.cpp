/*
 * Turns a string into glyphs with pen positions inside a rect. LayoutText parses the styled
 * characters and hands them to LayoutAt, which scales and measures them, has BreakLines split them
 * into index ranges, and then sets the lines from the top down. Best fit runs LayoutAt repeatedly,
 * in a binary search over whole font sizes.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/rich_text.h"

namespace eng {
namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

// Punctuation that must not begin a line.
bool NoLineStart(char32_t c) {
  constexpr char32_t kList[] = {U'，', U'。', U'！', U'？', U'、', U'；', U'：', U'）', U'》', U'」', U'』', U'】',
                                U'〉', U'”',  U'’',  U'…',  U'·',  U',',  U'.',  U'!',  U'?',  U';',  U':',  U')'};
  return std::find(std::begin(kList), std::end(kList), c) != std::end(kList);
}

struct Line {
  size_t begin = 0, end = 0;  // [begin, end) of the styled chars, trailing spaces excluded
  float width = 0.0f;
  float maxSize = 0.0f;
};

struct Measured {
  StyledChar ch;
  Font::CharInfo info;
  float advance;
};

// Gives at least one line, even for an empty text. Lines are index ranges into chars, so the
// characters are not copied.
std::vector<Line> BreakLines(const std::vector<Measured>& chars, bool wrap, float maxWidth, float baseSize) {
  std::vector<Line> lines;
  auto finish = [&](size_t begin, size_t end) {
    Line line;
    line.begin = begin;
    size_t last = end;
    while (last > begin && IsSpace(chars[last - 1].ch.code)) --last;
    line.end = last;
    // Trailing spaces count for the line's height but not for its width, so they do not push
    // right-aligned or centred text aside.
    for (size_t k = begin; k < end; ++k) line.maxSize = std::max(line.maxSize, chars[k].ch.size);
    for (size_t k = begin; k < last; ++k) line.width += chars[k].advance;
    // A blank line has no characters to take a size from; the base size keeps it from collapsing.
    if (line.maxSize <= 0.0f) line.maxSize = baseSize;
    lines.push_back(line);
  };
  size_t start = 0;
  size_t i = 0;
  float width = 0.0f;
  size_t breakAt = 0;  // 0: no break opportunity on this line yet
  while (i < chars.size()) {
    const char32_t c = chars[i].ch.code;
    if (c == U'\n') {
      finish(start, i);
      start = ++i;
      width = 0.0f;
      breakAt = 0;
      continue;
    }
    // The test i > start leaves at least one character on a line, so a rect narrower than a glyph
    // cannot stall the loop. A space does not wrap; it may hang past the edge.
    if (wrap && maxWidth > 0.0f && i > start && !IsSpace(c) && width + chars[i].advance > maxWidth) {
      const size_t cut = breakAt > start ? breakAt : i;
      finish(start, cut);
      start = cut;
      while (start < chars.size() && IsSpace(chars[start].ch.code)) ++start;
      // Goes back to the cut, so characters already measured behind it count towards the new line.
      // Leading spaces are dropped after a wrap but kept after '\n', which preserves indents.
      i = start;
      width = 0.0f;
      breakAt = 0;
      continue;
    }
    if (i > start) {
      const char32_t prev = chars[i - 1].ch.code;
      if (IsSpace(prev) && !IsSpace(c)) breakAt = i;
      // breakAt is the index at which the next line would begin. CJK text offers a break without a
      // space, but none before the characters in NoLineStart.
      if ((IsCjk(c) || IsCjk(prev)) && !IsSpace(c) && !NoLineStart(c)) breakAt = i;
    }
    width += chars[i].advance;
    ++i;
  }
  // Also closes a text that ends in '\n' with an empty last line, so "a\n" has two lines.
  finish(start, chars.size());
  return lines;
}

TextLayoutResult LayoutAt(const std::vector<StyledChar>& styled, const TextSettings& s, const UiRect& rect,
                          float scale) {
  TextLayoutResult out;
  out.fontSize = s.fontSize * scale;
  Font& font = *s.font;
  std::vector<Measured> chars;
  chars.reserve(styled.size());
  for (const StyledChar& sc : styled) {
    StyledChar c = sc;
    // Scales tagged sizes along with the base: at base 32 and a best-fit size of 16, a run of 48
    // becomes 24.
    c.size *= scale;
    const Font::CharInfo& info = font.Char(c.code);
    chars.push_back({c, info, c.code == U'\n' ? 0.0f : info.advance * c.size});
  }
  const std::vector<Line> lines = BreakLines(chars, s.wrap, rect.width, out.fontSize);
  out.lineCount = static_cast<int>(lines.size());

  float height = 0.0f;
  for (size_t li = 0; li < lines.size(); ++li) {
    const float lh = font.LineHeight() * lines[li].maxSize;
    // Spacing stretches every line but the first: three lines of height 40 at spacing 1.5 give 40
    // + 60 + 60 = 160.
    height += li == 0 ? lh : lh * s.lineSpacing;
    out.width = std::max(out.width, lines[li].width);
  }
  out.height = height;

  const Vec2 anchor = AnchorFraction(s.alignment);
  // y grows upwards, and the spare height is shared out by the anchor. In a rect 100 high at y 0,
  // a middle-aligned text 40 high starts at 100 - 60 * 0.5 = 70. A text too tall makes the spare
  // height negative and, when middle-aligned, spills out evenly at both ends.
  const float top = rect.y + rect.height - (rect.height - height) * (1.0f - anchor.y);
  float baseline = top;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    const float lh = font.LineHeight() * line.maxSize;
    baseline -= li == 0 ? font.Ascender() * line.maxSize : lh * s.lineSpacing;
    float x = rect.x + (rect.width - line.width) * anchor.x;
    for (size_t k = line.begin; k < line.end; ++k) {
      const Measured& m = chars[k];
      if (!IsSpace(m.ch.code)) out.glyphs.push_back({m.info, m.ch.size, m.ch.color, {x, baseline}});
      x += m.advance;
    }
  }
  return out;
}

}  // namespace

TextLayoutResult LayoutText(const std::string& text, const TextSettings& s, const UiRect& rect) {
  // Best fit divides by fontSize further down, so it must be above zero.
  if (!s.font || !s.font->Ok() || s.fontSize <= 0.0f) return {};
  std::size_t found = 0;
  const std::vector<StyledChar> styled = ParseRichText(text, s.richText, s.fontSize, s.color, kMaxTextGlyphs, &found);
  const std::size_t cutFrom = found > kMaxTextGlyphs ? found : 0;
  if (!s.bestFit) {
    TextLayoutResult out = LayoutAt(styled, s, rect, 1.0f);
    out.cutFrom = cutFrom;
    return out;
  }

  auto fits = [&](const TextLayoutResult& r) {
    return r.width <= rect.width + 1e-3f && r.height <= rect.height + 1e-3f;
  };
  // Limits the search to whole sizes of at least 1: 10.5 to 40.7 becomes 11 to 40. A maximum below
  // the minimum leaves just the minimum.
  int lo = static_cast<int>(std::ceil(std::max(1.0f, s.minSize)));
  int hi = static_cast<int>(std::floor(std::max(s.maxSize, static_cast<float>(lo))));
  // The smallest size is the fallback and is kept even when the text does not fit at it.
  TextLayoutResult best = LayoutAt(styled, s, rect, static_cast<float>(lo) / s.fontSize);
  while (lo < hi) {
    // Rounds up so that mid is above lo: with 10 and 11 it tries 11. Rounding down would try 10
    // again and never end if that fits.
    const int mid = (lo + hi + 1) / 2;
    TextLayoutResult r = LayoutAt(styled, s, rect, static_cast<float>(mid) / s.fontSize);
    if (fits(r)) {
      lo = mid;
      best = std::move(r);
    } else {
      hi = mid - 1;
    }
  }
  if (best.fontSize != static_cast<float>(lo)) best = LayoutAt(styled, s, rect, static_cast<float>(lo) / s.fontSize);
  best.cutFrom = cutFrom;
  return best;
}

void WarnIfCut(const TextLayoutResult& layout, const std::string& owner, bool& warned) {
  // The flag belongs to the caller, so repeated layouts of the same text do not fill the log.
  if (layout.cutFrom == 0 || warned) return;
  warned = true;
  Log::Warning("Text of '{}' has {} characters, more than the {} a text lays out; the rest is cut", owner,
               layout.cutFrom, kMaxTextGlyphs);
}

}  // namespace eng
