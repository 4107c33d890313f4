// StoneTable: one row per stone kind; row 1 is also the kind of a destroyed vehicle's fragments. Columns from
// field 3 on, in this order.
#pragma once

#include <string>
#include <string_view>

#include "framework/data_table/data_row_base.h"

namespace game {

class StoneTable final : public fw::DataRowBase {
 public:
  int Id() const override { return id_; }
  const std::string& StonePfb() const { return stonePfb_; }
  const std::string& FragPfb() const { return fragPfb_; }
  float Hardness() const { return hardness_; }
  int FragReward() const { return fragReward_; }
  float FragSize() const { return fragSize_; }
  int FragCount() const { return fragCount_; }

  bool ParseDataRow(std::string_view dataRowString, const void* userData) override;

 private:
  int id_ = 0;
  std::string stonePfb_;
  std::string fragPfb_;
  float hardness_ = 0.0f;
  int fragReward_ = 0;
  float fragSize_ = 0.0f;
  int fragCount_ = 0;
};

}  // namespace game
