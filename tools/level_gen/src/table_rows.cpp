/*
 * Reads a whole file into memory, then walks it line by line, handing the split cells of each data
 * row to the caller's function. The first bad row stops the walk, and the error quotes that line.
 */
#include "table_rows.h"

#include <fstream>
#include <sstream>

namespace levelgen {
namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '\t')) cells.push_back(cell);
  // getline yields no cell after a final tab, so the empty last cell is added here: "a\t" gives
  // two cells, not one.
  if (!line.empty() && line.back() == '\t') cells.emplace_back();
  return cells;
}

}  // namespace

bool ReadTextFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

bool ReadTableRows(const std::filesystem::path& path, size_t minCells,
                   const std::function<bool(const std::vector<std::string>& cells)>& row, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, text)) {
    error = "can not read " + path.string();
    return false;
  }
  std::istringstream lines(text);
  std::string line;
  int rows = 0;
  while (std::getline(lines, line)) {
    // The file is read in binary, so a CRLF ending leaves a '\r'. It must go before the empty
    // test, or a blank line would count as a short row.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> cells = SplitTabs(line);
    // This lets `row` index cells up to minCells - 1 without checks of its own.
    if (cells.size() < minCells) {
      error = path.string() + ": a row with fewer than " + std::to_string(minCells) + " columns: " + line;
      return false;
    }
    bool ok = false;
    // Number parsing such as std::stoi reports bad text by throwing, which becomes an ordinary row
    // error here.
    try {
      ok = row(cells);
    } catch (const std::exception&) {
      ok = false;
    }
    if (!ok) {
      error = path.string() + ": a row that does not read (a bad number or a missing reference): " + line;
      return false;
    }
    ++rows;
  }
  if (rows == 0) {
    error = path.string() + " has no rows";
    return false;
  }
  return true;
}

}  // namespace levelgen
