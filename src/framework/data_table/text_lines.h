// How the framework's text files (data tables, configuration) are cut into lines.
#pragma once

#include <string_view>
#include <vector>

namespace fw {

struct TextLine {
  int number;  // 1-based line number in the file, blank and comment lines counted
  std::string_view text;
};

// Lines end at CR, LF or CR LF. Empty lines and lines whose very first character is '#' are left out.
// A leading UTF-8 byte order mark is not part of the first line.
std::vector<TextLine> SplitDataLines(std::string_view text);

}  // namespace fw
