// Base of every data table row class: one row read from one text line.
#pragma once

#include <string_view>

namespace fw {

class DataRowBase {
 public:
  virtual ~DataRowBase() = default;
  virtual int Id() const = 0;
  // Fills the row from one line of the table's file; false when the line does not make a row.
  // `userData` is the load's user data.
  virtual bool ParseDataRow(std::string_view dataRowString, const void* userData) = 0;
};

}  // namespace fw
