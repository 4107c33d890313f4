// The player's progress, kept in the settings store and announced on the event bus. It holds no state
// of its own: every read goes to the store, so values written elsewhere or on an earlier run are seen.
#pragma once

#include <any>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "framework/base/framework_component.h"
#include "game/progress/user_data_type.h"

namespace fw {
class UIManager;
}

namespace game {

class UserDataComponent : public fw::FrameworkComponent {
 public:
  // Fill and clear GF::UserData.
  void Awake() override;
  void OnDestroy() override;

  // A stored value below 0 (a damaged record) reads as 0, with a warning.
  int MONEY() const;
  void SetMONEY(int value);  // below 0 stores 0
  // Sales, rewards and costs (a negative `num`): the sum stops at the int bounds, so a balance near
  // the top stays there instead of wrapping to a negative one that stores as 0.
  void AddMONEY(int num);
  // A stored level below 1 reads as 1, with a warning.
  int GAME_LEVEL() const;
  void SetGAME_LEVEL(int value);  // below 1 stores 1
  void AddGAME_LEVEL(int num);    // stops at the int bounds
  int AD2MONEY_LV() const;
  void SetAD2MONEY_LV(int value);  // clamped to 0.."AD2MONEY_LV_MAX"
  // Money of the advert reward at the current advert-reward level: base + step * n * (n + 1) / 2.
  int AD2MONEY() const;

  // The LevelTable row to play for GAME_LEVEL; levels repeat once the table is exhausted.
  int GetCurrentLevelId() const;

  void FireUserDataChanged(UserDataType type, std::any oldValue, std::any value);

  void AddCompleteLevel(int lvId, int starNum);
  std::map<std::string, int> GetCompleteLevels() const;
  // coinsNum x multi, stopping at the int bounds.
  int GetMultiReward(int coinsNum, int multi) const;
  // Minutes since the last stored exit; 0 when none is stored.
  double GetLastPlayInterval() const;
  bool IsNewDay() const;
  // The daily reset of the counters, once at start-up.
  void InitUserSetting();
  // May open the star-rating dialog: at most four times a day (counts 0 to 3), each call with
  // probability `ratio`, never while it is open or after the player has rated.
  void CheckAndShowRating(float ratio);
  // The star-rating dialog belongs to the UI above: whether it is open or still opening, and opening
  // it. Set when the game starts; without them no rating is prompted.
  std::function<bool(const fw::UIManager& ui)> ratingDialogShown;
  std::function<void(fw::UIManager& ui)> showRatingDialog;

  // Integers of the in-memory data node tree; they live only while the game runs.
  void SetIntValue(const std::string& key, int value);
  int GetIntValue(const std::string& key);
  void AddIntValue(const std::string& key, int num);  // stops at the int bounds

  // Kept for the interface: the game has no car collection.
  void AddOwnCar(int) {}
  const std::vector<int>* GetOwnCars() const { return nullptr; }
  eng::Color GetCarColor(int, int) const { return eng::Color::White(); }

  // The clock the daily reset and the play interval read; tests replace it.
  std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };
  // The uniform draw in [0, 1] of the rating prompt; tests replace it.
  std::function<float()> draw;
};

}  // namespace game
