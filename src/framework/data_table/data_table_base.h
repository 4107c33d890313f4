// What every data table offers without knowing its row class: the manager reads files into
// tables through it.
#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "framework/data_table/text_lines.h"

namespace fw {

class DataTableBase {
 public:
  DataTableBase(std::type_index rowType, std::string typeName, std::string name)
      : rowType_(rowType), typeName_(std::move(typeName)), name_(std::move(name)) {}
  virtual ~DataTableBase() = default;
  DataTableBase(const DataTableBase&) = delete;
  DataTableBase& operator=(const DataTableBase&) = delete;

  std::type_index RowType() const { return rowType_; }
  // The row class's name, e.g. "LevelTable".
  const std::string& TypeName() const { return typeName_; }
  // The suffix that tells tables of one row class apart; empty for the nameless table.
  const std::string& Name() const { return name_; }
  // "LevelTable" or "LevelTable_Hard".
  std::string FullName() const { return name_.empty() ? typeName_ : typeName_ + "_" + name_; }

  virtual int Count() const = 0;
  virtual bool HasDataRow(int id) const = 0;
  virtual void RemoveAllDataRows() = 0;
  // Adds one row per line, all or nothing: when a line does not parse (its parser answers false or
  // throws) or repeats an id, no row of these lines is kept and `error` names the table, the line
  // number and the text.
  virtual bool AddDataRows(const std::vector<TextLine>& lines, const void* userData, std::string& error) = 0;

 private:
  std::type_index rowType_;
  std::string typeName_;
  std::string name_;
};

}  // namespace fw
