// Reads the rows of one of the game's data tables (tab-separated, '#' lines are comments, the first
// cell of a row is empty) for the generator, which needs only a few columns of a few tables.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace levelgen {

bool ReadTextFile(const std::filesystem::path& path, std::string& text);

// Calls `row` with the cells of every row; false, with `error`, when the file can not be read, a row
// has fewer than `minCells` cells, `row` returns false (a bad number) or there is no row at all.
bool ReadTableRows(const std::filesystem::path& path, size_t minCells,
                   const std::function<bool(const std::vector<std::string>& cells)>& row, std::string& error);

}  // namespace levelgen
