// Localized texts as a framework service; the game puts its dictionary reader on the manager
// (SetLocalizationHelper). The manager is made on first use from the event and resource
// components; it is null (logged) when either is missing from the scene.
#pragma once

#include <memory>

#include "framework/base/framework_component.h"
#include "framework/localization/localization_manager.h"

namespace fw {

class LocalizationComponent final : public FrameworkComponent {
 public:
  void Start() override;
  int Priority() const override { return priority::kLocalization; }
  void OnFrameworkUpdate(float elapseSeconds, float realElapseSeconds) override;

  LocalizationManager* Manager();

 private:
  std::unique_ptr<LocalizationManager> manager_;
  bool missingLinks_ = false;
};

}  // namespace fw
