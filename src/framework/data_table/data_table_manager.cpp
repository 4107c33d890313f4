/*
 * Keeps data tables in a map under row type and name, and fills them from files in two stages.
 * ReadData queues a read and files the table's key under the read's serial; Update takes the
 * finished reads, looks the table up again by that key, parses the text into it and fires a
 * success or failure event. Insert is where a table enters the map, so both ways of creating one
 * share its duplicate check.
 */
#include "framework/data_table/data_table_manager.h"

#include "engine/core/log.h"
#include "framework/data_table/load_data_table_events.h"
#include "framework/data_table/text_lines.h"

namespace fw {

DataTableManager::DataTableManager(EventManager& events, ResourceManager& resources)
    : events_(events), reads_(resources) {}

DataTableBase* DataTableManager::CreateDataTable(const DataRowType& type, std::string name) {
  return Insert(type.makeTable(std::move(name)));
}

DataTableBase* DataTableManager::Insert(std::unique_ptr<DataTableBase> table) {
  Key key{table->RowType(), table->Name()};
  if (tables_.count(key) != 0) {
    eng::Log::Error("Already exist data table '{}'.", table->FullName());
    return nullptr;
  }
  // Taken before the move below leaves `table` null. The map owns the table from then on, so the
  // returned pointer is good only until the entry is erased.
  DataTableBase* raw = table.get();
  tables_.emplace(std::move(key), std::move(table));
  return raw;
}

DataTableBase* DataTableManager::GetDataTable(std::type_index rowType, std::string_view name) const {
  auto it = tables_.find(Key{rowType, std::string(name)});
  return it == tables_.end() ? nullptr : it->second.get();
}

bool DataTableManager::DestroyDataTable(std::type_index rowType, std::string_view name) {
  return tables_.erase(Key{rowType, std::string(name)}) != 0;
}

void DataTableManager::LoadDataTable(const DataRowType& type, std::string name, std::string dataTableAssetName,
                                     const void* userData) {
  // Built before `name` is moved away, for the failure message: type "Item" with name "b" gives
  // "Item_b".
  const std::string fullName = name.empty() ? type.name : type.name + "_" + name;
  DataTableBase* table = CreateDataTable(type, std::move(name));
  if (!table) {
    events_.Fire(this, LoadDataTableFailureEventArgs::Create(
                           std::move(dataTableAssetName),
                           "Data table '" + fullName + "' exists already; its file is not read again.", userData));
    return;
  }
  ReadData(*table, std::move(dataTableAssetName), userData);
}

void DataTableManager::ReadData(DataTableBase& table, std::string dataTableAssetName, const void* userData) {
  const int serial = reads_.Read(std::move(dataTableAssetName), userData);
  // The key is kept rather than a pointer, so a table destroyed during the read shows up as a
  // failed lookup in Update and not as a dangling address.
  readings_.insert_or_assign(serial, Key{table.RowType(), table.Name()});
}

bool DataTableManager::ParseData(DataTableBase& table, std::string_view text, const void* userData,
                                 std::string& error) {
  if (table.AddDataRows(SplitDataLines(text), userData, error)) return true;
  eng::Log::Error("{}", error);
  return false;
}

void DataTableManager::Update() {
  for (AssetReadQueue::Result& r : reads_.TakeCompleted()) {
    auto reading = readings_.find(r.serial);
    if (reading == readings_.end()) continue;
    auto table = tables_.find(reading->second);
    // Must follow the lookup above, which still uses the key held in this entry.
    readings_.erase(reading);

    std::string error;
    bool ok = false;
    if (!r.success) {
      error = "Can not load data table '" + r.assetName + "' with error message '" + r.data + "'.";
      eng::Log::Error("{}", error);
    } else if (table == tables_.end()) {
      error = "Data table for '" + r.assetName + "' was destroyed before its file was read.";
      eng::Log::Error("{}", error);
    } else {
      // ParseData logs its own error, which is why only the other two branches log here.
      ok = ParseData(*table->second, r.data, r.userData, error);
    }
    if (ok) {
      events_.Fire(this, LoadDataTableSuccessEventArgs::Create(r.assetName, r.Elapsed(), r.userData));
    } else {
      events_.Fire(this, LoadDataTableFailureEventArgs::Create(r.assetName, error, r.userData));
    }
  }
}

}  // namespace fw
