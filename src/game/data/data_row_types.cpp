/*
 * Ties each row class to the name that LoadDataTable looks up, which is the part of a table name
 * before the '_'. A row class without a line here can't be loaded by name.
 */
#include "game/data/data_row_types.h"

#include "framework/data_table/data_row_registry.h"
#include "game/data/camera_view_table.h"
#include "game/data/color_table.h"
#include "game/data/level_table.h"
#include "game/data/player_table.h"
#include "game/data/stone_table.h"
#include "game/data/ui_table.h"
#include "game/data/upgrade_table.h"
#include "game/data/weapon_table.h"

namespace game {

void RegisterDataRowTypes() {
  // The lambda initialises a function-local static, so the registrations run on the first call
  // only, and the language makes concurrent first calls wait for it.
  static const bool registered = [] {
    fw::DataRowRegistry::Register<UITable>("UITable");
    fw::DataRowRegistry::Register<LevelTable>("LevelTable");
    fw::DataRowRegistry::Register<ColorTable>("ColorTable");
    fw::DataRowRegistry::Register<CameraViewTable>("CameraViewTable");
    fw::DataRowRegistry::Register<UpgradeTable>("UpgradeTable");
    fw::DataRowRegistry::Register<WeaponTable>("WeaponTable");
    fw::DataRowRegistry::Register<StoneTable>("StoneTable");
    fw::DataRowRegistry::Register<PlayerTable>("PlayerTable");
    return true;
  }();
  (void)registered;
}

}  // namespace game
