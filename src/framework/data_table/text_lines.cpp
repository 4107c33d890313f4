/*
 * Cuts text into lines, and lines into fields, without copying. The results are views, so the
 * caller's text must outlive them; only Excerpt returns a string of its own. Comment lines are
 * dropped after numbering, which keeps the numbers true to the file.
 */
#include "framework/data_table/text_lines.h"

namespace fw {

std::vector<TextLine> SplitTextLines(std::string_view text) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  std::vector<TextLine> lines;
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    std::string_view line = text.substr(start, end - start);
    if (!line.empty()) lines.push_back({number, line});
    if (end == text.size()) break;
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

std::vector<TextLine> SplitDataLines(std::string_view text) {
  std::vector<TextLine> lines = SplitTextLines(text);
  // front() needs a non-empty line, which SplitTextLines ensures.
  std::erase_if(lines, [](const TextLine& line) { return line.text.front() == '#'; });
  return lines;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    // The rest after the last tab is a field even when empty, so a trailing tab adds one.
    if (tab == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

std::string Excerpt(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  size_t end = maxBytes;
  // Back over UTF-8 continuation bytes (10xxxxxx) so no character is split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + "...";
}

}  // namespace fw
