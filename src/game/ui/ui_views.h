// The game's UI forms by id; each id is the row id of the form's UITable row.
#pragma once

namespace game {

enum class UIViews {
  GameUIForm = 1,
  SettingDialog = 2,
  StarRateDialog = 3,
  TipsDialog = 4,
  CommonDialog = 5,
  ToastTips = 6,
  GameOverUIForm = 7,
  MenuUIForm = 8,
  ShopUIForm = 9,
  LevelUIForm = 10,
  RewardUIForm = 11,
};

}  // namespace game
