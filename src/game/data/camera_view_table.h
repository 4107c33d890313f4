// CameraViewTable: one row per camera view; view 1 is the starting view. Columns from field 3 on, in this
// order.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "framework/data_table/data_row_base.h"

namespace game {

class CameraViewTable final : public fw::DataRowBase {
 public:
  int Id() const override { return id_; }
  const eng::Vec3& FollowOffset() const { return followOffset_; }
  const eng::Vec3& AimOffset() const { return aimOffset_; }

  bool ParseDataRow(std::string_view dataRowString, const void* userData) override;

 private:
  int id_ = 0;
  eng::Vec3 followOffset_{0.0f};
  eng::Vec3 aimOffset_{0.0f};
};

}  // namespace game
