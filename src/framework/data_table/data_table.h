// A data table of one row class T, keyed by the rows' ids.
#pragma once

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/data_table/data_row_base.h"
#include "framework/data_table/data_table_base.h"
#include "framework/data_table/text_lines.h"

namespace fw {

// Keeps the rows of T in a map sorted by id, each row on the heap and owned by the table.
// AddDataRows parses lines through ParseRow into a separate map and merges it once every line has
// passed, so a failed load leaves the earlier rows as they were. Row pointers handed out stay
// valid while more rows are added, until RemoveAllDataRows or the table's end.
template <typename T>
class DataTable final : public DataTableBase {
  static_assert(std::is_base_of_v<DataRowBase, T>, "a data row class derives from DataRowBase");
  // AddDataRows makes each row empty before its parser fills it.
  static_assert(std::is_default_constructible_v<T>, "a data row class is default constructible");

 public:
  DataTable(std::string typeName, std::string name) : DataTableBase(typeid(T), std::move(typeName), std::move(name)) {}

  // Null when the id is not in the table.
  const T* GetDataRow(int id) const {
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : it->second.get();
  }
  bool HasDataRow(int id) const override { return rows_.count(id) != 0; }
  // In ascending id order.
  std::vector<const T*> GetAllDataRows() const {
    std::vector<const T*> out;
    out.reserve(rows_.size());
    for (const auto& [id, row] : rows_) out.push_back(row.get());
    return out;
  }
  // Null for an empty table.
  const T* MinIdDataRow() const { return rows_.empty() ? nullptr : rows_.begin()->second.get(); }
  const T* MaxIdDataRow() const { return rows_.empty() ? nullptr : rows_.rbegin()->second.get(); }
  int Count() const override { return static_cast<int>(rows_.size()); }
  void RemoveAllDataRows() override { rows_.clear(); }

  bool AddDataRows(const std::vector<TextLine>& lines, const void* userData, std::string& error) override {
    std::map<int, std::unique_ptr<T>> added;
    for (const TextLine& line : lines) {
      auto row = std::make_unique<T>();
      std::string reason;
      if (!ParseRow(*row, line, userData, reason)) {
        error = LineError(line, reason);
        return false;
      }
      const int id = row->Id();
      // rows_ holds the ids of earlier calls, added those of this one. With ids 1 and 2 loaded,
      // lines with ids 3 and 2 fail at the second, and row 3 is dropped with added.
      if (rows_.count(id) != 0 || added.count(id) != 0) {
        error = LineError(line, "id " + std::to_string(id) + " is already in the table");
        return false;
      }
      added.emplace(id, std::move(row));
    }
    // No id is in both maps here, so merge moves every row.
    rows_.merge(added);
    return true;
  }

 private:
  static bool ParseRow(T& row, const TextLine& line, const void* userData, std::string& reason) {
    // A row's parser is game code; an exception from it fails this line, not the caller.
    try {
      if (row.ParseDataRow(line.text, userData)) return true;
      reason = "the row does not parse";
    } catch (const std::exception& e) {
      reason = std::string("the row's parser failed: ") + e.what();
    } catch (...) {
      // Reached by thrown types not derived from std::exception, which offer no what() to quote.
      reason = "the row's parser failed";
    }
    return false;
  }

  std::string LineError(const TextLine& line, const std::string& reason) const {
    return "Can not parse data table '" + FullName() + "' at line " + std::to_string(line.number) + " '" +
           Excerpt(line.text) + "': " + reason + ".";
  }

  std::map<int, std::unique_ptr<T>> rows_;
};

}  // namespace fw
