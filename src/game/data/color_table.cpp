/*
 * Reads the id and keeps the colour as text; it is parsed when picked.
 */
#include "game/data/color_table.h"

#include "game/data/data_row_reader.h"

namespace game {

bool ColorTable::ParseDataRow(std::string_view dataRowString, const void*) {
  DataRowReader r("ColorTable", dataRowString);
  return r.ReadId(id_) && r.Read(colorHex_);
}

}  // namespace game
