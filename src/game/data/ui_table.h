// UITable: one row per UI form; the id is the form's UIViews value. Columns from field 3 on, in this order.
#pragma once

#include <string>
#include <string_view>

#include "framework/data_table/data_row_base.h"

namespace game {

class UITable final : public fw::DataRowBase {
 public:
  int Id() const override { return id_; }
  int SortOrder() const { return sortOrder_; }
  const std::string& UIPrefab() const { return uiPrefab_; }
  bool PauseCoveredUI() const { return pauseCoveredUI_; }
  const std::string& UIGroup() const { return uiGroup_; }
  int OpenAnimType() const { return openAnimType_; }
  int CloseAnimType() const { return closeAnimType_; }
  bool EscapeClose() const { return escapeClose_; }

  bool ParseDataRow(std::string_view dataRowString, const void* userData) override;

 private:
  int id_ = 0;
  int sortOrder_ = 0;
  std::string uiPrefab_;
  bool pauseCoveredUI_ = false;
  std::string uiGroup_;
  int openAnimType_ = 0;
  int closeAnimType_ = 0;
  bool escapeClose_ = false;
};

}  // namespace game
