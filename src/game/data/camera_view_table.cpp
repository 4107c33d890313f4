/*
 * Reads id, follow offset and aim offset in column order, stopping at the first failure.
 */
#include "game/data/camera_view_table.h"

#include "game/data/data_row_reader.h"

namespace game {

bool CameraViewTable::ParseDataRow(std::string_view dataRowString, const void*) {
  DataRowReader r("CameraViewTable", dataRowString);
  return r.ReadId(id_) && r.Read(followOffset_) && r.Read(aimOffset_);
}

}  // namespace game
