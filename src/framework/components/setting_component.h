// The persistent settings store as a framework service: <data folder>/settings.db. It saves when the
// framework shuts down and when the component goes away, so a restart keeps what was set.
#pragma once

#include "framework/base/framework_component.h"
#include "framework/setting/setting_manager.h"

namespace fw {

class SettingComponent final : public FrameworkComponent {
 public:
  static constexpr const char* kFileName = "settings.db";

  void Awake() override;
  void OnDestroy() override;
  int Priority() const override { return priority::kSetting; }
  void OnFrameworkShutdown() override;

  SettingManager& Manager() { return manager_; }
  bool Save() { return manager_.Save(); }

 private:
  SettingManager manager_;
};

}  // namespace fw
