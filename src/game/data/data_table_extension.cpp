#include "game/data/data_table_extension.h"

#include <array>
#include <cstdint>

#include "framework/data_table/value_text.h"
#include "game/data/color_table.h"
#include "game/data/data_row_types.h"
#include "game/data/utility_ext_path.h"

namespace game {
namespace {

// The first N comma-separated pieces of `text` read as numbers of type T.
template <typename T, size_t N>
bool ReadPieces(std::string_view text, std::array<T, N>& out) {
  size_t start = 0;
  for (size_t i = 0; i < N; ++i) {
    // start passes the end only when the previous piece had no comma after it, so "1" fails for N
    // = 2. "1," gets past this test with an empty second piece, which is left to ConvertText to
    // judge.
    if (start > text.size()) return false;
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    std::string error;
    // On failure the earlier elements are already written, so callers must not use the array.
    if (!ConvertText(text.substr(start, comma - start), out[i], error)) return false;
    start = comma + 1;
  }
  return true;
}

}  // namespace

void DataTableExtension::LoadDataTable(fw::DataTableManager& dataTable, std::string_view dataTableName,
                                       const void* userData) {
  // Must come before the Find below, which would otherwise know none of the game's row classes.
  RegisterDataRowTypes();
  if (dataTableName.empty()) {
    eng::Log::Warning("Data table name is invalid.");
    return;
  }
  const size_t underscore = dataTableName.find('_');
  // One '_' is allowed, a second is refused: "LevelTable_A" gives class "LevelTable" and name "A",
  // and "LevelTable" alone gives an empty name.
  if (underscore != std::string_view::npos && dataTableName.find('_', underscore + 1) != std::string_view::npos) {
    eng::Log::Warning("Data table name is invalid.");
    return;
  }
  const std::string_view className = dataTableName.substr(0, underscore);
  const std::string_view name =
      underscore == std::string_view::npos ? std::string_view() : dataTableName.substr(underscore + 1);
  const fw::DataRowType* type = fw::DataRowRegistry::Find(className);
  if (!type) {
    eng::Log::Warning("Can not get data row type with class name '{}'.", className);
    return;
  }
  // The path is built from the whole name, so tables that share a row class but differ in suffix
  // ask for their paths by different names.
  dataTable.LoadDataTable(*type, std::string(name), UtilityExt::Path::GetDataTablePath(dataTableName), userData);
}

// Keeps empty fields, because the columns are found by position. A line with n tabs gives n + 1
// fields: a trailing tab adds an empty last one, and an empty line gives a single empty field.
std::vector<std::string> DataTableExtension::SplitDataRow(std::string_view dataRowString) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t end = dataRowString.find_first_of(DataSplitSeparators, start);
    if (end == std::string_view::npos) end = dataRowString.size();
    std::string_view field = dataRowString.substr(start, end - start);
    // Only quotes at the two ends go; those inside the field stay. A field of nothing but quotes
    // has no first character to keep and becomes empty.
    const size_t first = field.find_first_not_of(DataTrimSeparators);
    field = first == std::string_view::npos
                ? std::string_view()
                : field.substr(first, field.find_last_not_of(DataTrimSeparators) - first + 1);
    fields.emplace_back(field);
    if (end == dataRowString.size()) return fields;
    start = end + 1;
  }
}

std::optional<eng::Vec2> DataTableExtension::ParseVector2(std::string_view text) {
  std::array<float, 2> v{};
  if (!ReadPieces(text, v)) return std::nullopt;
  return eng::Vec2(v[0], v[1]);
}

std::optional<eng::Vec3> DataTableExtension::ParseVector3(std::string_view text) {
  std::array<float, 3> v{};
  if (!ReadPieces(text, v)) return std::nullopt;
  return eng::Vec3(v[0], v[1], v[2]);
}

std::optional<eng::Vec4> DataTableExtension::ParseVector4(std::string_view text) {
  std::array<float, 4> v{};
  if (!ReadPieces(text, v)) return std::nullopt;
  return eng::Vec4(v[0], v[1], v[2], v[3]);
}

std::optional<eng::Vec2i> DataTableExtension::ParseVector2Int(std::string_view text) {
  std::array<int, 2> v{};
  if (!ReadPieces(text, v)) return std::nullopt;
  return eng::Vec2i(v[0], v[1]);
}

std::optional<eng::Vec3i> DataTableExtension::ParseVector3Int(std::string_view text) {
  std::array<int, 3> v{};
  if (!ReadPieces(text, v)) return std::nullopt;
  return eng::Vec3i(v[0], v[1], v[2]);
}

std::optional<eng::Color> DataTableExtension::ParseColor(std::string_view text) {
  std::array<float, 4> v{};
  if (!ReadPieces(text, v)) return std::nullopt;
  return eng::Color(v[0], v[1], v[2], v[3]);
}

std::optional<eng::Color32> DataTableExtension::ParseColor32(std::string_view text) {
  std::array<std::uint8_t, 4> v{};
  if (!ReadPieces(text, v)) return std::nullopt;
  return eng::Color32{v[0], v[1], v[2], v[3]};
}

std::optional<eng::Quat> DataTableExtension::ParseQuaternion(std::string_view text) {
  std::array<float, 4> v{};
  if (!ReadPieces(text, v)) return std::nullopt;
  // The components are set by name, so the x,y,z,w order of the text does not depend on the
  // argument order of a constructor.
  eng::Quat q = eng::IdentityQuat();
  q.x = v[0];
  q.y = v[1];
  q.z = v[2];
  q.w = v[3];
  return q;
}

std::optional<Rect> DataTableExtension::ParseRect(std::string_view text) {
  std::array<float, 4> v{};
  if (!ReadPieces(text, v)) return std::nullopt;
  return Rect{v[0], v[1], v[2], v[3]};
}

std::optional<nlohmann::json> DataTableExtension::ParseJsonData(std::string_view text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    eng::Log::Error("Can not parse JSON data '{}': {}", text, e.what());
    return std::nullopt;
  }
}

// Gives one piece more than there are commas, empty ones included: "a,,b" gives "a", "" and "b",
// and an empty text gives one empty piece. ParseArray therefore tests for blank text before
// calling.
std::vector<std::string_view> DataTableExtension::SplitCommas(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

// For "[1,2][3]" the first '[' at 0 closes at 4 and gives "1,2"; the scan goes on at 5 and gives
// "3". Text between groups is skipped.
std::vector<std::string_view> DataTableExtension::BracketGroups(std::string_view text) {
  std::vector<std::string_view> groups;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '[') {
      ++i;
      continue;
    }
    // One or more characters, none a line feed, then the first ']' after them.
    size_t close = std::string_view::npos;
    // Starting at i + 2 forces at least one character inside, so "[]" is no group and "[]]" gives
    // "]". The test of text[j - 1] stops the search once a line feed has been passed.
    for (size_t j = i + 2; j < text.size() && text[j - 1] != '\n'; ++j) {
      if (text[j] == ']') {
        close = j;
        break;
      }
    }
    if (close == std::string_view::npos) {
      // An unclosed '[' is stepped over by one character only, so a group that starts later is
      // still found.
      ++i;
      continue;
    }
    groups.push_back(text.substr(i + 1, close - i - 1));
    i = close + 1;
  }
  return groups;
}

eng::Color DataTableExtension::GetRandomColor(const fw::DataTableManager& dataTable, eng::Random& random) {
  const fw::DataTable<ColorTable>* colors = dataTable.GetDataTable<ColorTable>();
  const std::vector<const ColorTable*> rows = colors ? colors->GetAllDataRows() : std::vector<const ColorTable*>();
  if (rows.empty()) {
    eng::Log::Error("There is no ColorTable row to pick a colour from.");
    return eng::Color::White();
  }
  eng::Color color;
  if (!eng::Color::TryParseHtml(rows[random.Index(rows.size())]->ColorHex(), color)) return eng::Color::White();
  return color;
}

}  // namespace game
