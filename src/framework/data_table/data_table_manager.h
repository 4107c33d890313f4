// The data tables of the game, one per row class and suffix name. Files are read through the
// resource manager: ReadData returns at once, the read completes on a later resource Update, and
// this manager's Update parses it and fires LoadDataTableSuccessEventArgs or
// LoadDataTableFailureEventArgs (delivered on the bus's next update).
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "framework/data_table/data_row_registry.h"
#include "framework/data_table/data_table.h"
#include "framework/event/event_manager.h"
#include "framework/resource/asset_read_queue.h"
#include "framework/resource/resource_manager.h"

namespace fw {

class DataTableManager {
 public:
  DataTableManager(EventManager& events, ResourceManager& resources);
  DataTableManager(const DataTableManager&) = delete;
  DataTableManager& operator=(const DataTableManager&) = delete;

  // Null (with an error logged) when a table of that class and name exists already.
  DataTableBase* CreateDataTable(const DataRowType& type, std::string name = {});
  template <typename T>
  DataTable<T>* CreateDataTable(std::string name = {});

  DataTableBase* GetDataTable(std::type_index rowType, std::string_view name = {}) const;
  template <typename T>
  DataTable<T>* GetDataTable(std::string_view name = {}) const {
    return static_cast<DataTable<T>*>(GetDataTable(typeid(T), name));
  }
  template <typename T>
  bool HasDataTable(std::string_view name = {}) const {
    return GetDataTable(typeid(T), name) != nullptr;
  }
  bool DestroyDataTable(std::type_index rowType, std::string_view name = {});
  int Count() const { return static_cast<int>(tables_.size()); }

  // Creates the table and starts reading `dataTableAssetName` into it. When a table of that class
  // and name exists already nothing is read and a failure event follows instead, so that a caller
  // counting the outcomes of its loads always gets one for each.
  void LoadDataTable(const DataRowType& type, std::string name, std::string dataTableAssetName, const void* userData);
  // Starts reading `dataTableAssetName` into `table`. A table destroyed before the read completes
  // gets a failure event.
  void ReadData(DataTableBase& table, std::string dataTableAssetName, const void* userData);
  // Parses a table file's text into `table` now (format: SplitDataLines, one row per line). A failed
  // parse keeps none of the text's rows; the error is logged and returned in `error`. A text over a
  // limit below is refused whole, as a bad line is. Rows with more fields than the file's column
  // header (FindColumnHeader) load, with one warning for the table. `assetName` names the file in
  // the messages.
  bool ParseData(DataTableBase& table, std::string_view text, const void* userData, std::string& error,
                 std::string_view assetName = {});

  // The shipped tables are under 2 kB; a table file this size is no hand-made table.
  static constexpr size_t kMaxFileBytes = 1024 * 1024;
  // The longest table has a dozen rows; this leaves room for a thousand levels many times over.
  static constexpr size_t kMaxRows = 10000;
  // The longest shipped cell is a remark of 131 bytes; a cell this long is no name or number.
  static constexpr size_t kMaxCellBytes = 4096;

  void Update();

 private:
  using Key = std::pair<std::type_index, std::string>;
  DataTableBase* Insert(std::unique_ptr<DataTableBase> table);

  EventManager& events_;
  AssetReadQueue reads_;
  std::map<Key, std::unique_ptr<DataTableBase>> tables_;
  std::map<int, Key> readings_;  // read serial -> the table it fills
};

template <typename T>
DataTable<T>* DataTableManager::CreateDataTable(std::string name) {
  const DataRowType* registered = DataRowRegistry::Find(typeid(T));
  std::string typeName = registered ? registered->name : typeid(T).name();
  return static_cast<DataTable<T>*>(Insert(std::make_unique<DataTable<T>>(std::move(typeName), std::move(name))));
}

}  // namespace fw
