/*
 * Reads a level row from one line of text; the first column that fails ends the row and leaves
 * later fields untouched.
 */
#include "game/data/level_table.h"

#include "game/data/data_row_reader.h"

namespace game {

bool LevelTable::ParseDataRow(std::string_view dataRowString, const void*) {
  DataRowReader r("LevelTable", dataRowString);
  return r.ReadId(id_) && r.Read(mapTexName_) && r.Read(envPfbName_) && r.Read(limitTime_) &&
         r.Read(reduceAreaDuration_);
}

}  // namespace game
