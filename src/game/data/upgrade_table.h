// UpgradeTable: one row per vehicle level; the row of level L + 1 holds the price of the next upgrade.
// Columns from field 3 on, in this order.
#pragma once

#include <string_view>

#include "framework/data_table/data_row_base.h"

namespace game {

class UpgradeTable final : public fw::DataRowBase {
 public:
  int Id() const override { return id_; }
  int PlayerId() const { return playerId_; }
  float Atk() const { return atk_; }
  float AIAtk() const { return aiAtk_; }
  float AIFreq() const { return aiFreq_; }
  float Freq() const { return freq_; }
  float PowerRatio() const { return powerRatio_; }
  float MoveSpeed() const { return moveSpeed_; }
  int CostNum() const { return costNum_; }

  bool ParseDataRow(std::string_view dataRowString, const void* userData) override;

 private:
  int id_ = 0;
  int playerId_ = 0;
  float atk_ = 0.0f;
  float aiAtk_ = 0.0f;
  float aiFreq_ = 0.0f;
  float freq_ = 0.0f;
  float powerRatio_ = 0.0f;
  float moveSpeed_ = 0.0f;
  int costNum_ = 0;
};

}  // namespace game
