// The game's conventions for data tables: loading a table by its name, splitting a row's line into
// fields, and the parsers of the field texts. The parsers answer no value (an empty optional) for a
// text that does not read, which fails the row that asked.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "framework/data_table/data_table_manager.h"
#include "game/data/rect.h"
#include "game/data/text_convert.h"

namespace game {

struct DataTableExtension {
  static constexpr std::string_view DataSplitSeparators = "\t";
  static constexpr std::string_view DataTrimSeparators = "\"";

  // Creates the table named "RowClass" or "RowClass_Suffix" and starts reading its file
  // (UtilityExt::Path::GetDataTablePath of the whole name). A name that is empty, has more than one
  // '_' or names no registered row class is logged as a warning and nothing is loaded.
  static void LoadDataTable(fw::DataTableManager& dataTable, std::string_view dataTableName, const void* userData);

  // A row's line split at DataSplitSeparators, every field without leading and trailing
  // DataTrimSeparators.
  static std::vector<std::string> SplitDataRow(std::string_view dataRowString);

  // Comma-separated pieces; the first 2, 3 or 4 are read and any further ones ignored.
  static std::optional<eng::Vec2> ParseVector2(std::string_view text);
  static std::optional<eng::Vec3> ParseVector3(std::string_view text);
  static std::optional<eng::Vec4> ParseVector4(std::string_view text);
  static std::optional<eng::Vec2i> ParseVector2Int(std::string_view text);
  static std::optional<eng::Vec3i> ParseVector3Int(std::string_view text);
  static std::optional<eng::Color> ParseColor(std::string_view text);      // r,g,b,a as written
  static std::optional<eng::Color32> ParseColor32(std::string_view text);  // r,g,b,a each 0..255
  static std::optional<eng::Quat> ParseQuaternion(std::string_view text);  // x,y,z,w, not normalised
  static std::optional<Rect> ParseRect(std::string_view text);             // x,y,width,height

  // A JSON value tree; a text that is no JSON is logged as an error.
  static std::optional<nlohmann::json> ParseJsonData(std::string_view text);
  // An object of type T filled from the JSON text through T's from_json.
  template <typename T>
  static std::optional<T> ParseJsonData(std::string_view text);

  // "a,b,c": one element per piece. An empty or all-white-space text gives an empty array. A piece
  // that does not convert is logged and its element keeps T's default value.
  template <typename T>
  static std::vector<T> ParseArray(std::string_view text);
  // "[a,b][c,d,e]": one inner array per bracket group. An empty or all-white-space text gives an
  // empty array; a text without any group gives no array.
  template <typename T>
  static std::optional<std::vector<std::vector<T>>> Parse2DArray(std::string_view text);

  // The colour of a random ColorTable row's ColorHex; opaque white when the hex does not read or
  // there is no colour row to pick.
  static eng::Color GetRandomColor(const fw::DataTableManager& dataTable, eng::Random& random);

 private:
  static std::vector<std::string_view> SplitCommas(std::string_view text);
  // The text of every "[...]" group in order, without its brackets (the shortest run of one or more
  // characters up to a ']').
  static std::vector<std::string_view> BracketGroups(std::string_view text);
};

template <typename T>
std::optional<T> DataTableExtension::ParseJsonData(std::string_view text) {
  std::optional<nlohmann::json> json = ParseJsonData(text);
  if (!json) return std::nullopt;
  try {
    return json->get<T>();
  } catch (const nlohmann::json::exception& e) {
    eng::Log::Error("Can not read JSON data '{}': {}", text, e.what());
    return std::nullopt;
  }
}

template <typename T>
std::vector<T> DataTableExtension::ParseArray(std::string_view text) {
  std::vector<T> out;
  if (fw::TrimWhiteSpace(text).empty()) return out;
  for (std::string_view piece : SplitCommas(text)) {
    T value{};
    std::string error;
    if (!ConvertText(piece, value, error)) {
      eng::Log::Error("解析失败数据失败! 格式有误:{}\nError:{}", piece, error);
      value = T{};
    }
    out.push_back(std::move(value));
  }
  return out;
}

template <typename T>
std::optional<std::vector<std::vector<T>>> DataTableExtension::Parse2DArray(std::string_view text) {
  std::vector<std::vector<T>> out;
  if (fw::TrimWhiteSpace(text).empty()) return out;
  const std::vector<std::string_view> groups = BracketGroups(text);
  if (groups.empty()) return std::nullopt;
  for (std::string_view group : groups) out.push_back(ParseArray<T>(group));
  return out;
}

}  // namespace game
