// Reads one data table line the way every row class does: the line is split at tabs and its fields
// lose their surrounding quotes; field 1 is the id, field 2 a remark, and the row's columns follow
// from field 3 in order. A column that is missing or does not read is logged with the row class's
// name and makes the read answer false.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace game {

class DataRowReader {
 public:
  DataRowReader(std::string_view rowClass, std::string_view dataRowString);

  bool ReadId(int& id);
  // The next column, as the field formats of the data tables write it.
  bool Read(int& out);
  bool Read(float& out);
  bool Read(bool& out);
  bool Read(std::string& out);
  bool Read(eng::Vec3& out);

 private:
  // The next column's text, or null (logged) when the line has no more fields.
  const std::string* Next(std::string_view typeName);
  bool Unreadable(const std::string& text, std::string_view typeName) const;

  std::string rowClass_;
  std::vector<std::string> fields_;
  size_t next_ = 3;
};

}  // namespace game
