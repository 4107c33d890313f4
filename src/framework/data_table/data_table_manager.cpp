/*
 * Keeps the tables in a map keyed by row type and name, and fills them from text. A load has two
 * halves: LoadDataTable creates the table and ReadData queues its file under a serial, then Update
 * matches finished reads to tables by that serial, parses them and fires a success or failure
 * event. Between the halves only the table's key is held, not a pointer, so a table may be
 * destroyed while its file is still being read. ParseData can also be called directly, and then
 * only its return value and the error text tell the outcome.
 */
#include "framework/data_table/data_table_manager.h"

#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "framework/data_table/column_header.h"
#include "framework/data_table/load_data_table_events.h"
#include "framework/data_table/text_lines.h"

namespace fw {
namespace {

// "data table 'LevelTable' (Assets/MainGame/DataTable/LevelTable.txt)"; without the file when the
// text came from no file.
std::string Describe(const DataTableBase& table, std::string_view assetName) {
  std::string text = "data table '" + table.FullName() + "'";
  if (!assetName.empty()) text += " (" + std::string(assetName) + ")";
  return text;
}

// "field 3 'MapTexName'", or "field 3" past the header's names.
std::string FieldName(const ColumnHeader& header, size_t field) {
  // Fields count from 0 here, so the first cell of a row is "field 0".
  std::string text = "field " + std::to_string(field);
  if (!header.Name(field).empty()) text += " '" + std::string(header.Name(field)) + "'";
  return text;
}

}  // namespace

DataTableManager::DataTableManager(EventManager& events, ResourceManager& resources)
    : events_(events), reads_(resources) {}

DataTableBase* DataTableManager::CreateDataTable(const DataRowType& type, std::string name) {
  return Insert(type.makeTable(std::move(name)));
}

DataTableBase* DataTableManager::Insert(std::unique_ptr<DataTableBase> table) {
  Key key{table->RowType(), table->Name()};
  // A duplicate leaves the existing table untouched; the new one is freed when this returns.
  if (tables_.count(key) != 0) {
    eng::Log::Error("Already exist data table '{}'.", table->FullName());
    return nullptr;
  }
  // Taken before the move, which leaves `table` empty.
  DataTableBase* raw = table.get();
  tables_.emplace(std::move(key), std::move(table));
  return raw;
}

DataTableBase* DataTableManager::GetDataTable(std::type_index rowType, std::string_view name) const {
  auto it = tables_.find(Key{rowType, std::string(name)});
  return it == tables_.end() ? nullptr : it->second.get();
}

bool DataTableManager::DestroyDataTable(std::type_index rowType, std::string_view name) {
  // A read under way for the table is not cancelled; Update finds the key gone and reports the
  // failure.
  return tables_.erase(Key{rowType, std::string(name)}) != 0;
}

void DataTableManager::LoadDataTable(const DataRowType& type, std::string name, std::string dataTableAssetName,
                                     const void* userData) {
  // Built before `name` is moved away, because the failure message still needs it. Type "Level"
  // with name "A" gives "Level_A".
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
  // Finished reads are collected only in Update, so this entry is in place before its result is
  // looked up.
  readings_.insert_or_assign(serial, Key{table.RowType(), table.Name()});
}

bool DataTableManager::ParseData(DataTableBase& table, std::string_view text, const void* userData, std::string& error,
                                 std::string_view assetName) {
  const std::string file = Describe(table, assetName);
  auto refuse = [&error](std::string why) {
    error = std::move(why);
    eng::Log::Error("{}", error);
    return false;
  };
  // Checked before the text is split, so an oversized file costs no line list. A text of exactly
  // the limit passes.
  if (text.size() > kMaxFileBytes) {
    return refuse("Can not load " + file + ": the file has " + std::to_string(text.size()) +
                  " bytes, over the limit of " + std::to_string(kMaxFileBytes) + " bytes for a table file.");
  }
  const std::vector<TextLine> lines = SplitDataLines(text);
  if (lines.size() > kMaxRows) {
    return refuse("Can not load " + file + ": it has " + std::to_string(lines.size()) + " rows, over the limit of " +
                  std::to_string(kMaxRows) + " rows.");
  }
  const ColumnHeader header = FindColumnHeader(text);
  std::optional<TextLine> firstLong;
  size_t longRows = 0, firstLongFields = 0;
  // Every cell is checked before AddDataRows is called, so an overlong cell in the last line still
  // keeps the whole text out of the table.
  for (const TextLine& line : lines) {
    const std::vector<std::string_view> fields = SplitFields(line.text);
    for (size_t f = 0; f < fields.size(); ++f) {
      if (fields[f].size() <= kMaxCellBytes) continue;
      return refuse("Can not load " + file + ": line " + std::to_string(line.number) + ", " + FieldName(header, f) +
                    " has " + std::to_string(fields[f].size()) + " bytes, over the limit of " +
                    std::to_string(kMaxCellBytes) + " bytes for a cell.");
    }
    if (header.line == 0 || fields.size() <= header.names.size()) continue;
    // Only the first long row sees 0 here. With 4 header names and rows of 4, 6 and 5 fields,
    // longRows ends at 2 and firstLongFields at 6.
    if (longRows++ == 0) {
      firstLong = line;
      firstLongFields = fields.size();
    }
  }
  if (firstLong) {
    eng::Log::Warning(
        "{} row(s) of {} have more fields than the {} named by its column header (line {}); the "
        "extra fields are ignored. The first is line {} with {} fields: '{}'.",
        longRows, file, header.names.size(), header.line, firstLong->number, firstLongFields, Excerpt(firstLong->text));
  }
  if (table.AddDataRows(lines, userData, error)) return true;
  eng::Log::Error("{}", error);
  return false;
}

void DataTableManager::Update() {
  for (AssetReadQueue::Result& r : reads_.TakeCompleted()) {
    auto reading = readings_.find(r.serial);
    if (reading == readings_.end()) continue;
    // Looked up before the reading is erased, since the key lives in that entry.
    auto table = tables_.find(reading->second);
    readings_.erase(reading);

    std::string error;
    bool ok = false;
    if (!r.success) {
      // After a failed read `data` holds the error message, not file text.
      error = "Can not load data table '" + r.assetName + "' with error message '" + r.data + "'.";
      eng::Log::Error("{}", error);
    } else if (table == tables_.end()) {
      error = "Data table for '" + r.assetName + "' was destroyed before its file was read.";
      eng::Log::Error("{}", error);
    } else {
      // ParseData logs its own errors, so this branch does not log again.
      ok = ParseData(*table->second, r.data, r.userData, error, r.assetName);
    }
    if (ok) {
      events_.Fire(this, LoadDataTableSuccessEventArgs::Create(r.assetName, r.Elapsed(), r.userData));
    } else {
      events_.Fire(this, LoadDataTableFailureEventArgs::Create(r.assetName, error, r.userData));
    }
  }
}

}  // namespace fw
