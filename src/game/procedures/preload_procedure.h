// Loads what the whole run needs before the first scene: the data tables, the game configuration and
// the dictionary of the current language. All ten loads start at once and are counted by their
// success events; when every one has arrived the procedure resets the daily counters and goes on to
// the scene change. A failed load shows the tips view with a retry that restarts the framework.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "framework/event/event_subscription.h"
#include "framework/procedure/procedure_base.h"

namespace game {

class PreloadProcedure : public fw::ProcedureBase {
 public:
  // In load order.
  static constexpr std::array<std::string_view, 8> dataTables = {"UITable",         "LevelTable",   "ColorTable",
                                                                 "CameraViewTable", "UpgradeTable", "WeaponTable",
                                                                 "StoneTable",      "PlayerTable"};
  static constexpr std::array<std::string_view, 1> configs = {"GameConfig"};

  void OnEnter(fw::ProcedureOwner& procedureOwner) override;
  void OnUpdate(fw::ProcedureOwner& procedureOwner, float elapseSeconds, float realElapseSeconds) override;
  void OnLeave(fw::ProcedureOwner& procedureOwner, bool isShutdown) override;

  int TotalProgress() const { return totalProgress; }
  int LoadedProgress() const { return loadedProgress; }

 private:
  void OnLoadSuccess(const void* userData);
  void OnLoadFailure(const void* userData, const std::string& assetName, const std::string& errorMessage);
  void ShowFailureTips();

  int totalProgress = 0;
  int loadedProgress = 0;
  bool failureShown = false;
  fw::EventSubscription configSuccess_;
  fw::EventSubscription dataTableSuccess_;
  fw::EventSubscription dictionarySuccess_;
  fw::EventSubscription configFailure_;
  fw::EventSubscription dataTableFailure_;
  fw::EventSubscription dictionaryFailure_;
};

}  // namespace game
