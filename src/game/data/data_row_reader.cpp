/*
 * Splits the line once in the constructor, then hands out columns through typed Read calls that
 * share the cursor next_, so the order of calls must be the order of columns. Failures are logged
 * here and answered with false, which lets a row class chain its reads with &&.
 */
#include "game/data/data_row_reader.h"

#include "engine/core/log.h"
#include "framework/data_table/value_text.h"
#include "game/data/data_table_extension.h"

namespace game {

DataRowReader::DataRowReader(std::string_view rowClass, std::string_view dataRowString)
    : rowClass_(rowClass), fields_(DataTableExtension::SplitDataRow(dataRowString)) {}

// Goes by fixed index and leaves the cursor alone, so it may be called before or after the
// columns.
bool DataRowReader::ReadId(int& id) {
  if (fields_.size() < 2) {
    eng::Log::Error("{} row has no id field.", rowClass_);
    return false;
  }
  return fw::TryParseInt32(fields_[1], id) || Unreadable(fields_[1], "id");
}

const std::string* DataRowReader::Next(std::string_view typeName) {
  if (next_ >= fields_.size()) {
    eng::Log::Error("{} row has no field {} ({}); it has {} fields.", rowClass_, next_, typeName, fields_.size());
    return nullptr;
  }
  // The cursor moves on before the text is converted, so a column that fails to convert is still
  // used up.
  return &fields_[next_++];
}

// Returns false in every case, so that "parse || Unreadable" logs only when the parse failed.
bool DataRowReader::Unreadable(const std::string& text, std::string_view typeName) const {
  eng::Log::Error("{} row: '{}' is not a valid {}.", rowClass_, text, typeName);
  return false;
}

bool DataRowReader::Read(int& out) {
  const std::string* text = Next("int");
  return text && (fw::TryParseInt32(*text, out) || Unreadable(*text, "int"));
}

bool DataRowReader::Read(float& out) {
  const std::string* text = Next("float");
  return text && (fw::TryParseFloat(*text, out) || Unreadable(*text, "float"));
}

bool DataRowReader::Read(bool& out) {
  const std::string* text = Next("bool");
  return text && (fw::TryParseBool(*text, out) || Unreadable(*text, "bool"));
}

// Takes the text as it is; an empty field is a valid string.
bool DataRowReader::Read(std::string& out) {
  const std::string* text = Next("string");
  if (!text) return false;
  out = *text;
  return true;
}

bool DataRowReader::Read(eng::Vec3& out) {
  const std::string* text = Next("vector");
  if (!text) return false;
  auto v = DataTableExtension::ParseVector3(*text);
  if (!v) return Unreadable(*text, "vector");
  out = *v;
  return true;
}

}  // namespace game
