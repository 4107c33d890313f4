/*
 * Tests the two lowest steps of reading a data table: cutting a text into numbered data lines, and
 * turning a field into an int, a float or a bool. The tests are tables of cases, with the case's
 * name or text printed on a mismatch. The parsers take the whole field or refuse it, so a number
 * followed by other characters is an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data_table/text_lines.h"
#include "framework/data_table/value_text.h"

namespace {

struct LineCase {
  const char* name;
  std::string text;
  std::vector<std::pair<int, std::string>> lines;  // number, text
};

TEST(SplitDataLines, LineEndsBlanksAndComments) {
  const LineCase cases[] = {
      {"LF", "a\nb\n", {{1, "a"}, {2, "b"}}},
      {"CRLF reads like LF", "a\r\nb\r\n", {{1, "a"}, {2, "b"}}},
      {"lone CR ends a line", "a\rb", {{1, "a"}, {2, "b"}}},
      {"LF CR is two line ends", "a\n\rb", {{1, "a"}, {3, "b"}}},
      {"blank lines skipped but counted", "a\n\n\r\n\nb", {{1, "a"}, {5, "b"}}},
      {"comment skipped", "#x\ty\na", {{2, "a"}}},
      {"only the first character makes a comment", " #a\n\t#b", {{1, " #a"}, {2, "\t#b"}}},
      {"byte order mark is not text", "\xEF\xBB\xBF#c\na", {{2, "a"}}},
      {"no final line end", "a", {{1, "a"}}},
      {"empty text", "", {}},
  };
  for (const LineCase& c : cases) {
    const auto lines = fw::SplitDataLines(c.text);
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].number, c.lines[i].first) << c.name;
      EXPECT_EQ(lines[i].text, c.lines[i].second) << c.name;
    }
  }
}

TEST(ValueText, Int32) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int literal
  // before the minus is applied. One above the largest int is refused and does not wrap round.
  const Case cases[] = {
      {"42", true, 42},
      {" -7 ", true, -7},
      {"+3", true, 3},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"3.0", false, 0},
      {"0.5", false, 0},
      {"", false, 0},
      {"  ", false, 0},
      {"+-1", false, 0},
      {"1 2", false, 0},
      {"x", false, 0},
      {"\"5\"", false, 0},
  };
  for (const Case& c : cases) {
    int v = -99;
    EXPECT_EQ(fw::TryParseInt32(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(ValueText, Float) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  // A value too large for a float is refused: 1e39 is above the limit of about 3.4e38. "inf" and
  // "nan" are refused as well, and a comma is not a decimal point.
  const Case cases[] = {
      {"1.5", true, 1.5f}, {" 2 ", true, 2.0f}, {"-0.25", true, -0.25f}, {"+8", true, 8.0f},
      {".5", true, 0.5f},  {"1e3", true, 1000}, {"1,5", false, 0},       {"inf", false, 0},
      {"nan", false, 0},   {"1e39", false, 0},  {"", false, 0},          {"1.5x", false, 0},
  };
  for (const Case& c : cases) {
    float v = -99;
    EXPECT_EQ(fw::TryParseFloat(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(ValueText, Bool) {
  struct Case {
    const char* text;
    bool ok;
    bool value;
  };
  const Case cases[] = {
      {"True", true, true}, {"FALSE", true, false}, {" true ", true, true},
      {"1", false, false},  {"yes", false, false},  {"", false, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a parser that answers true without writing
    // its output is caught.
    bool v = !c.value;
    EXPECT_EQ(fw::TryParseBool(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
