// Text as characters with a size and a colour each. UTF-8 is decoded (a bad byte becomes U+FFFD).
// With rich text on, <size=N> and <color=#RRGGBB> / <color=#RRGGBBAA> / <color=name> set the size and
// colour up to their closing </size> and </color>, and nest. <b>, <i> and their closings are
// dropped (the face is bold already, there is no italic). A tag that is not one of these, does not
// parse, or closes nothing stays in the text as it is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace eng {

struct StyledChar {
  char32_t code;
  float size;
  Color color;
};

std::u32string DecodeUtf8(std::string_view text);
// Keeps the first `limit` characters; `found`, when given, learns how many the whole text has.
std::vector<StyledChar> ParseRichText(std::string_view text, bool rich, float baseSize, const Color& baseColor,
                                      std::size_t limit = SIZE_MAX, std::size_t* found = nullptr);

}  // namespace eng
