// Row classes by class name, so a table can be created from its name alone ("LevelTable").
// The game registers its row classes once at start-up.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "framework/data_table/data_table.h"

namespace fw {

struct DataRowType {
  std::string name;
  std::type_index type;
  // Makes an empty table of this row class with the given suffix name.
  std::function<std::unique_ptr<DataTableBase>(std::string tableName)> makeTable;
};

class DataRowRegistry {
 public:
  // Registering a class again under the same name does nothing; a name taken by another class, or a
  // class already registered under another name, is refused with an error.
  template <typename T>
  static bool Register(std::string className) {
    const std::string typeName = className;
    return Add(DataRowType{std::move(className), typeid(T), [typeName](std::string tableName) {
                             return std::unique_ptr<DataTableBase>(
                                 std::make_unique<DataTable<T>>(typeName, std::move(tableName)));
                           }});
  }
  // Null when no row class has that name.
  static const DataRowType* Find(std::string_view className);
  static const DataRowType* Find(std::type_index type);

 private:
  static bool Add(DataRowType type);
};

}  // namespace fw
