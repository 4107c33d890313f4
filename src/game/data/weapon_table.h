// WeaponTable: one row per weapon, referenced by PlayerTable.WeaponId. Columns from field 3 on, in this
// order.
#pragma once

#include <string>
#include <string_view>

#include "framework/data_table/data_row_base.h"

namespace game {

// Holds one parsed row behind read-only getters; until ParseDataRow has run, numbers are zero and
// strings empty.
class WeaponTable final : public fw::DataRowBase {
 public:
  int Id() const override { return id_; }
  // The string getters return references into the row, so a caller that may outlive the row, or a
  // second parse of it, must copy the text.
  const std::string& WeaponPfb() const { return weaponPfb_; }
  const std::string& WeaponLogic() const { return weaponLogic_; }
  const std::string& FirePfb() const { return firePfb_; }
  const std::string& ExpFxPfb() const { return expFxPfb_; }
  float FireMoveSpeed() const { return fireMoveSpeed_; }
  const std::string& ShootSound() const { return shootSound_; }
  const std::string& ExpSound() const { return expSound_; }
  float WeaponHeight() const { return weaponHeight_; }

  // Returns true only when every column was read; userData is ignored.
  bool ParseDataRow(std::string_view dataRowString, const void* userData) override;

 private:
  int id_ = 0;
  std::string weaponPfb_;
  std::string weaponLogic_;
  std::string firePfb_;
  std::string expFxPfb_;
  float fireMoveSpeed_ = 0.0f;
  std::string shootSound_;
  std::string expSound_;
  float weaponHeight_ = 0.0f;
};

}  // namespace game
