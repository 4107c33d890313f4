/*
 * Reads a UI form row from text; reordering the chained reads would put column values into the
 * wrong fields.
 */
#include "game/data/ui_table.h"

#include "game/data/data_row_reader.h"

namespace game {

bool UITable::ParseDataRow(std::string_view dataRowString, const void*) {
  DataRowReader r("UITable", dataRowString);
  return r.ReadId(id_) && r.Read(sortOrder_) && r.Read(uiPrefab_) && r.Read(pauseCoveredUI_) && r.Read(uiGroup_) &&
         r.Read(openAnimType_) && r.Read(closeAnimType_) && r.Read(escapeClose_);
}

}  // namespace game
