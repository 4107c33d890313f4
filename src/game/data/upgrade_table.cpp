/*
 * Reads an upgrade row from text; a false result can leave the row half filled, with the columns
 * before the failure already read.
 */
#include "game/data/upgrade_table.h"

#include "game/data/data_row_reader.h"

namespace game {

bool UpgradeTable::ParseDataRow(std::string_view dataRowString, const void*) {
  DataRowReader r("UpgradeTable", dataRowString);
  return r.ReadId(id_) && r.Read(playerId_) && r.Read(atk_) && r.Read(aiAtk_) && r.Read(aiFreq_) && r.Read(freq_) &&
         r.Read(powerRatio_) && r.Read(moveSpeed_) && r.Read(costNum_);
}

}  // namespace game
