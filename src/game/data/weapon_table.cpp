/*
 * Reads a weapon row from text in one chain of reads, so a new column must be inserted at its
 * place in the chain.
 */
#include "game/data/weapon_table.h"

#include "game/data/data_row_reader.h"

namespace game {

bool WeaponTable::ParseDataRow(std::string_view dataRowString, const void*) {
  DataRowReader r("WeaponTable", dataRowString);
  return r.ReadId(id_) && r.Read(weaponPfb_) && r.Read(weaponLogic_) && r.Read(firePfb_) && r.Read(expFxPfb_) &&
         r.Read(fireMoveSpeed_) && r.Read(shootSound_) && r.Read(expSound_) && r.Read(weaponHeight_);
}

}  // namespace game
