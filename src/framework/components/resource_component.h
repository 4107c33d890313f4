// Asset reads as a framework service: a resource manager over the launcher's assets root. It updates
// first in the frame, so the services that started reads see them complete in the same frame.
#pragma once

#include "framework/base/framework_component.h"
#include "framework/base/framework_context.h"
#include "framework/resource/resource_manager.h"

namespace fw {

class ResourceComponent final : public FrameworkComponent {
 public:
  void Awake() override;
  int Priority() const override { return priority::kResource; }
  void OnFrameworkUpdate(float elapseSeconds, float realElapseSeconds) override;

  ResourceManager& Manager() { return manager_; }
  // How the launcher asked for assets to be read; the reads themselves are plain files for now,
  // packed modes put their reading step in through the manager's agent helper.
  ResourceMode Mode() const;

 private:
  ResourceManager manager_{std::string()};
};

}  // namespace fw
