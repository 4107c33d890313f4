/*
 * Turns UTF-8 text into characters that carry a size and a colour each. The parser goes from one
 * '<' to the next, decodes the stretches between tags and gives each character the size and colour
 * on top of two stacks. Opening tags push and closing tags pop, so leaving a nested tag brings
 * back the style around it.
 */
#include "engine/ui/rich_text.h"

#include <charconv>

namespace eng {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return s;
}

bool ParseSize(std::string_view v, float& out) {
  v = Trimmed(v);
  if (v.empty()) return false;
  float f = 0.0f;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
  // The number must use up the whole value, so "20px" fails at the 'p'. On failure out keeps its
  // old value.
  if (ec != std::errc() || end != v.data() + v.size() || f <= 0.0f) return false;
  out = f;
  return true;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (!ok) {
      // Skips the lead byte alone, so what follows is decoded afresh: the bytes E4 41 give U+FFFD
      // and then 'A'.
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // An overlong form spends more bytes than its code needs, as C0 80 does for 0. Such forms,
    // surrogates and codes past 10FFFF become one U+FFFD for the whole sequence.
    const bool overlong = (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    out.push_back(overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : cp);
    i += extra + 1;
  }
  return out;
}

std::vector<StyledChar> ParseRichText(std::string_view text, bool rich, float baseSize, const Color& baseColor,
                                      std::size_t limit, std::size_t* found) {
  std::vector<StyledChar> out;
  // The base style stays at the bottom of each stack, since closing tags pop only what lies above
  // it; emit needs an entry to read.
  std::vector<float> sizes{baseSize};
  std::vector<Color> colors{baseColor};
  std::size_t count = 0;
  size_t i = 0;
  auto emit = [&](std::string_view part) {
    for (char32_t c : DecodeUtf8(part)) {
      // Counts on past the limit, because found reports the full total.
      if (count++ < limit) out.push_back({c, sizes.back(), colors.back()});
    }
  };
  while (i < text.size()) {
    const size_t open = rich ? text.find('<', i) : std::string_view::npos;
    if (open == std::string_view::npos) {
      emit(text.substr(i));
      break;
    }
    emit(text.substr(i, open - i));
    const size_t close = text.find('>', open + 1);
    if (close == std::string_view::npos) {
      emit(text.substr(open));
      break;
    }
    const std::string_view tag = text.substr(open + 1, close - open - 1);
    bool consumed = true;
    float size = 0.0f;
    Color color;
    if (tag.starts_with("size=") && ParseSize(tag.substr(5), size)) {
      sizes.push_back(size);
    } else if (tag.starts_with("color=") && Color::TryParseHtml(Trimmed(tag.substr(6)), color)) {
      colors.push_back(color);
    } else if (tag == "/size" && sizes.size() > 1) {
      sizes.pop_back();
    } else if (tag == "/color" && colors.size() > 1) {
      colors.pop_back();
    } else {
      consumed = tag == "b" || tag == "/b" || tag == "i" || tag == "/i";
    }
    if (consumed) {
      i = close + 1;
    } else {
      // Gives out the '<' alone and reads on right behind it, since a valid tag may still start
      // before the same '>'.
      emit(text.substr(open, 1));
      i = open + 1;
    }
  }
  if (found) *found = count;
  return out;
}

}  // namespace eng
