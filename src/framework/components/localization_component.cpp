/*
 * Creates the localization manager lazily from the linked event and resource services, and
 * forwards framework updates to it.
 */
#include "framework/components/localization_component.h"

#include "framework/components/service_links.h"

namespace fw {

void LocalizationComponent::Start() { Manager(); }

LocalizationManager* LocalizationComponent::Manager() {
  if (manager_ || missingLinks_) return manager_.get();
  ServiceLinks links;
  if (!FindServiceLinks("Localization", links)) {
    missingLinks_ = true;
    return nullptr;
  }
  manager_ = std::make_unique<LocalizationManager>(*links.events, *links.resources);
  return manager_.get();
}

void LocalizationComponent::OnFrameworkUpdate(float, float) {
  // Null before the first Manager() call and after a failed link search.
  if (manager_) manager_->Update();
}

}  // namespace fw
