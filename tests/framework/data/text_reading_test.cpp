/*
 * Checks the steps that turn a data table's text into values: cutting it into lines and fields,
 * finding the header that names the columns, and parsing single cells as int, float or bool.
 * Excerpt, which shortens text for log lines, is covered as well. The tests share no state; most
 * run a table of cases whose name or text labels a failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "framework/data_table/column_header.h"
#include "framework/data_table/text_lines.h"
#include "framework/data_table/value_text.h"

namespace {

// The number is the line's place in the whole text, counted from 1, so skipped lines leave gaps in
// it.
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
    // Must stop the test on a mismatch, since the loop indexes both lists by the same i.
    ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].number, c.lines[i].first) << c.name;
      EXPECT_EQ(lines[i].text, c.lines[i].second) << c.name;
    }
  }
}

// N tabs give N + 1 fields, so empty cells keep their column and even an empty text has one field.
TEST(SplitFields, EveryTabCuts) {
  using Fields = std::vector<std::string_view>;
  EXPECT_EQ(fw::SplitFields("\t1\t\tx"), (Fields{"", "1", "", "x"}));
  EXPECT_EQ(fw::SplitFields("a\t"), (Fields{"a", ""}));
  EXPECT_EQ(fw::SplitFields(""), (Fields{""}));
}

// A log line quotes at most the first bytes of a text, never half a character.
TEST(Excerpt, CutsAtACharacterBoundary) {
  struct Case {
    std::string text;
    size_t maxBytes;
    std::string excerpt;
  };
  // maxBytes bounds the quoted text, not the dots: "longer" at 4 gives seven bytes. A text that
  // fits exactly gets no dots.
  const Case cases[] = {
      {"short", 5, "short"},
      {"longer", 4, "long..."},
      {"ab\xE8\xB7\xAF", 4, "ab..."},  // 路 is three bytes: a cut inside it drops it whole
      {"ab\xE8\xB7\xAF", 5, "ab\xE8\xB7\xAF"},
      {"ab\xE8\xB7\xAF"
       "cd",
       5, "ab\xE8\xB7\xAF..."},
      {"\xE8\xB7\xAF", 1, "..."},
  };
  for (const Case& c : cases) EXPECT_EQ(fw::Excerpt(c.text, c.maxBytes), c.excerpt) << c.text << " " << c.maxBytes;
}

TEST(FindColumnHeader, TheCommentLineThatNamesId) {
  struct Case {
    const char* name;
    const char* text;
    int line;
    size_t columns;
  };
  const Case cases[] = {
      {"after a title", "#\tTitle\n#\tId\tRemark\tValue\n#\tint\tstring\tint\n\t1\t\t2", 2, 4},
      {"only an id", "#\tId\n\t1", 1, 2},
      {"the first of two", "#\tId\tA\n#\tId\tA\tB\n", 1, 3},
      {"a word starting with Id", "#\tIdea\tx\n\t1", 0, 0},
      {"a row is no header", "\tId\tRemark\n", 0, 0},
      {"none", "\t1\t\t2", 0, 0},
  };
  for (const Case& c : cases) {
    const fw::ColumnHeader header = fw::FindColumnHeader(c.text);
    EXPECT_EQ(header.line, c.line) << c.name;
    EXPECT_EQ(header.names.size(), c.columns) << c.name;
  }
  const fw::ColumnHeader header = fw::FindColumnHeader("#\tId\tRemark\tValue");
  // Index 0 is the "#" cell, which puts "Value" at 3. An index past the end gives an empty name.
  EXPECT_EQ(header.Name(3), "Value");
  EXPECT_EQ(header.Name(4), "");
}

TEST(ValueText, Int32) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  };
  // Outer spaces and one sign are allowed, but the rest must be digits within range. The smallest
  // int is written as a subtraction because 2147483648 does not fit an int before it is negated.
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
  // 1e39 is refused because the largest float is about 3.4e38; infinity and NaN are no values here
  // either.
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
    // Starts as the opposite of the expected value, so a parse that reports success without
    // writing is noticed.
    bool v = !c.value;
    EXPECT_EQ(fw::TryParseBool(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
