/*
 * Checks how marked-up text becomes styled characters and how UTF-8 bytes become code points.
 * ParseRichText takes the text, a switch for tags, a base size and a base colour, and the tests
 * compare what it returns with literal values. Codes reduces the styled characters to a plain code
 * point string, so tag text that survives parsing shows up directly in the comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rich_text.h"

namespace {

using eng::Color;
using eng::ParseRichText;
using eng::StyledChar;

std::u32string Codes(const std::vector<StyledChar>& chars) {
  std::u32string s;
  for (const StyledChar& c : chars) s.push_back(c.code);
  return s;
}

TEST(RichText, SizeAndColorTagsNestAndClose) {
  const Color white = Color::White();
  const auto chars =
      ParseRichText("a<size=30>b<color=#FF0000>c<color=blue>d</color>e</color></size>f", true, 20, white);
  // Fatal on mismatch, because the loop below indexes the six expected entries by the number of
  // characters returned.
  ASSERT_EQ(Codes(chars), U"abcdef");
  // d is blue inside red and e is red again, so a closing tag restores the enclosing value and not
  // the base one.
  const struct {
    float size;
    Color color;
  } expected[] = {{20, white}, {30, white}, {30, Color::Red()}, {30, Color::Blue()}, {30, Color::Red()}, {20, white}};
  for (size_t i = 0; i < chars.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(chars[i].size, expected[i].size);
    EXPECT_EQ(chars[i].color, expected[i].color);
  }
}

TEST(RichText, TagsThatDoNotParseStayAsText) {
  struct Case {
    const char* input;
    std::u32string shown;
  };
  const Case cases[] = {
      {"<size=abc>x", U"<size=abc>x"},
      {"<size=-4>x", U"<size=-4>x"},
      {"<color=#GG0000>x", U"<color=#GG0000>x"},
      {"<color=nosuch>x", U"<color=nosuch>x"},
      {"x</size>", U"x</size>"},  // closes nothing
      {"<unknown>x", U"<unknown>x"},
      {"a < b > c", U"a < b > c"},
      {"open <size=3", U"open <size=3"},  // never closed
      {"<b>bold</b> <i>it</i>", U"bold it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Codes(ParseRichText(c.input, true, 10, Color::White())), c.shown);
  }
}

TEST(RichText, OffMeansEveryTagIsText) {
  const auto chars = ParseRichText("<size=30>x</size>", false, 10, Color::White());
  EXPECT_EQ(Codes(chars), U"<size=30>x</size>");
  // The size stays at the base 10, so a tag shown as text has no effect on style.
  for (const StyledChar& c : chars) EXPECT_FLOAT_EQ(c.size, 10.0f);
}

TEST(RichText, ColorWithAlphaAndQuotes) {
  const auto chars = ParseRichText("<color=\"#00FF0080\">g</color>", true, 10, Color::White());
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_NEAR(chars[0].color.g, 1.0f, 1e-6f);
  // Hex 80 is 128, so alpha is about 0.502. The quotes are not part of the value.
  EXPECT_NEAR(chars[0].color.a, 128.0f / 255.0f, 1e-6f);
}

TEST(Utf8, DecodesAndReplacesBadBytes) {
  struct Case {
    std::string bytes;
    std::u32string codes;
  };
  const Case cases[] = {
      {"Ore Rush", U"Ore Rush"},
      {"\xE7\x9F\xBF\xE7\x9F\xB3", U"矿石"},
      {"\xC3\xA9", U"é"},
      {"\xF0\x9F\x92\xB0", U"\U0001F4B0"},
      {"a\xFFz", U"a\uFFFDz"},          // not a lead byte
      {"\xE7\x9Fz", U"\uFFFD\uFFFDz"},  // cut short: the lead and the orphan both replaced
      {"\xC0\xAF", U"\uFFFD"},          // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD"},      // a surrogate
      {"\xE7\x9F", U"\uFFFD\uFFFD"},    // ends inside a character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(eng::DecodeUtf8(c.bytes), c.codes);
  }
}

}  // namespace
