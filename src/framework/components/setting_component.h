// The persistent settings store as a framework service: <data folder>/settings.db. It saves when the
// framework shuts down and when the component goes away, so a restart keeps what was set, and within
// kAutoSaveSeconds of real time of any change while the game runs: a game that is killed or crashes
// keeps the money and levels it had shown the player, not only what the last exit saved.
#pragma once

#include "framework/base/framework_component.h"
#include "framework/setting/setting_manager.h"

namespace fw {

class SettingComponent final : public FrameworkComponent {
 public:
  static constexpr const char* kFileName = "settings.db";
  // Saves are at least this far apart: a change after a quiet spell is saved at once, a stream of
  // changes (ore sold fragment by fragment) costs one transaction per interval.
  static constexpr float kAutoSaveSeconds = 0.5f;
  // After a failed save (a full or read-only disk, a file locked elsewhere) the next try waits longer,
  // so the log and the busy wait do not come every half second.
  static constexpr float kAutoSaveRetrySeconds = 30.0f;

  void Awake() override;
  void OnDestroy() override;
  int Priority() const override { return priority::kSetting; }
  void OnFrameworkShutdown() override;
  void OnFrameworkUpdate(float elapseSeconds, float realElapseSeconds) override;

  SettingManager& Manager() { return manager_; }
  bool Save() { return manager_.Save(); }

 private:
  SettingManager manager_;
  float sinceSave_ = kAutoSaveSeconds;
  float saveInterval_ = kAutoSaveSeconds;
};

}  // namespace fw
