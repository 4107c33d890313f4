// How the framework's text files (data tables, configuration) are cut into lines and fields.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

struct TextLine {
  int number;  // 1-based line number in the file, blank and comment lines counted
  std::string_view text;
};

// Lines end at CR, LF or CR LF. Empty lines are left out. A leading UTF-8 byte order mark is not part
// of the first line.
std::vector<TextLine> SplitTextLines(std::string_view text);
// As SplitTextLines, without the lines whose very first character is '#' (comments).
std::vector<TextLine> SplitDataLines(std::string_view text);

// The fields of a line cut at every tab, as written (an empty line is one empty field).
std::vector<std::string_view> SplitFields(std::string_view line);

// `text` for a log message: at most `maxBytes` of it, cut at a UTF-8 character boundary and marked
// with "..." when cut, so a huge line does not become a huge message.
std::string Excerpt(std::string_view text, size_t maxBytes = 120);

}  // namespace fw
