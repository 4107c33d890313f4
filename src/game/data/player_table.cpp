/*
 * Reads a vehicle model row from text, column by column, stopping at the first failure.
 */
#include "game/data/player_table.h"

#include "game/data/data_row_reader.h"

namespace game {

bool PlayerTable::ParseDataRow(std::string_view dataRowString, const void*) {
  DataRowReader r("PlayerTable", dataRowString);
  return r.ReadId(id_) && r.Read(playerPfb_) && r.Read(weaponId_);
}

}  // namespace game
