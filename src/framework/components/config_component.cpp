/*
 * Makes the config manager on the first Manager() call, at Start at the latest, and updates it
 * each frame once it exists.
 */
#include "framework/components/config_component.h"

#include "framework/components/service_links.h"

namespace fw {

void ConfigComponent::Start() { Manager(); }

ConfigManager* ConfigComponent::Manager() {
  if (manager_ || missingLinks_) return manager_.get();
  ServiceLinks links;
  if (!FindServiceLinks("Config", links)) {
    // Remembered, so a failed search is not repeated on later calls.
    missingLinks_ = true;
    return nullptr;
  }
  manager_ = std::make_unique<ConfigManager>(*links.events, *links.resources);
  return manager_.get();
}

void ConfigComponent::OnFrameworkUpdate(float, float) {
  if (manager_) manager_->Update();
}

}  // namespace fw
