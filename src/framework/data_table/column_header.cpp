/*
 * Finds a table's header line by its exact start and cuts it into column names.
 */
#include "framework/data_table/column_header.h"

#include "framework/data_table/text_lines.h"

namespace fw {

ColumnHeader FindColumnHeader(std::string_view text) {
  for (const TextLine& line : SplitTextLines(text)) {
    // The tab after "Id" keeps "#<tab>Idle" from matching.
    if (line.text != "#\tId" && !line.text.starts_with("#\tId\t")) continue;
    return ColumnHeader{line.number, SplitFields(line.text)};
  }
  return {};
}

}  // namespace fw
