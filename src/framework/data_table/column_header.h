// The column names a table file states in a comment line "#<tab>Id<tab>Remark<tab>...", one per
// field of its rows. Rows need no header; with one, a reader can name a column in its messages and
// notice rows that hold more fields than the table has columns.
#pragma once

#include <string_view>
#include <vector>

namespace fw {

struct ColumnHeader {
  int line = 0;                         // the header's line number; 0 when the file has none
  std::vector<std::string_view> names;  // per field, as SplitFields cuts it ("#", "Id", "Remark", ...)
  // The column's name, or empty past the last named column or without a header.
  std::string_view Name(size_t field) const { return field < names.size() ? names[field] : std::string_view(); }
};

// The first comment line whose second field is "Id"; views into `text`.
ColumnHeader FindColumnHeader(std::string_view text);

}  // namespace fw
