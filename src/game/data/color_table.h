// ColorTable: a palette of HTML colour texts. Columns from field 3 on, in this order.
#pragma once

#include <string>
#include <string_view>

#include "framework/data_table/data_row_base.h"

namespace game {

class ColorTable final : public fw::DataRowBase {
 public:
  int Id() const override { return id_; }
  const std::string& ColorHex() const { return colorHex_; }

  bool ParseDataRow(std::string_view dataRowString, const void* userData) override;

 private:
  int id_ = 0;
  std::string colorHex_;
};

}  // namespace game
