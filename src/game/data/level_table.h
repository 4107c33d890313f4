// LevelTable: one row per level; ids run from 1 without gaps. Columns from field 3 on, in this order.
#pragma once

#include <string>
#include <string_view>

#include "framework/data_table/data_row_base.h"

namespace game {

class LevelTable final : public fw::DataRowBase {
 public:
  int Id() const override { return id_; }
  const std::string& MapTexName() const { return mapTexName_; }
  const std::string& EnvPfbName() const { return envPfbName_; }
  float LimitTime() const { return limitTime_; }
  float ReduceAreaDuration() const { return reduceAreaDuration_; }

  bool ParseDataRow(std::string_view dataRowString, const void* userData) override;

 private:
  int id_ = 0;
  std::string mapTexName_;
  std::string envPfbName_;
  float limitTime_ = 0.0f;
  float reduceAreaDuration_ = 0.0f;
};

}  // namespace game
