// PlayerTable: one row per vehicle model, referenced by UpgradeTable.PlayerId. Columns from field 3 on, in
// this order.
#pragma once

#include <string>
#include <string_view>

#include "framework/data_table/data_row_base.h"

namespace game {

class PlayerTable final : public fw::DataRowBase {
 public:
  int Id() const override { return id_; }
  const std::string& PlayerPfb() const { return playerPfb_; }
  int WeaponId() const { return weaponId_; }

  bool ParseDataRow(std::string_view dataRowString, const void* userData) override;

 private:
  int id_ = 0;
  std::string playerPfb_;
  int weaponId_ = 0;
};

}  // namespace game
