// The configuration values as a framework service. The manager is made on first use from the event and resource
// components; it is null (logged) when either is missing from the scene.
#pragma once

#include <memory>

#include "framework/base/framework_component.h"
#include "framework/config/config_manager.h"

namespace fw {

class ConfigComponent final : public FrameworkComponent {
 public:
  void Start() override;
  int Priority() const override { return priority::kConfig; }
  void OnFrameworkUpdate(float elapseSeconds, float realElapseSeconds) override;

  ConfigManager* Manager();

 private:
  std::unique_ptr<ConfigManager> manager_;
  bool missingLinks_ = false;
};

}  // namespace fw
