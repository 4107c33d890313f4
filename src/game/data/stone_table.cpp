/*
 * Reads a stone row from text; the chained && fixes the column order and skips everything after a
 * failed column.
 */
#include "game/data/stone_table.h"

#include "game/data/data_row_reader.h"

namespace game {

bool StoneTable::ParseDataRow(std::string_view dataRowString, const void*) {
  DataRowReader r("StoneTable", dataRowString);
  return r.ReadId(id_) && r.Read(stonePfb_) && r.Read(fragPfb_) && r.Read(hardness_) && r.Read(fragReward_) &&
         r.Read(fragSize_) && r.Read(fragCount_);
}

}  // namespace game
