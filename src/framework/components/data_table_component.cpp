/*
 * Makes the data table manager when Manager() is first called, which Start ensures, and passes
 * framework updates on to it.
 */
#include "framework/components/data_table_component.h"

#include "framework/components/service_links.h"

namespace fw {

void DataTableComponent::Start() { Manager(); }

DataTableManager* DataTableComponent::Manager() {
  // After one failed search this keeps returning null, even if the missing services appear later.
  if (manager_ || missingLinks_) return manager_.get();
  ServiceLinks links;
  if (!FindServiceLinks("Data table", links)) {
    missingLinks_ = true;
    return nullptr;
  }
  manager_ = std::make_unique<DataTableManager>(*links.events, *links.resources);
  return manager_.get();
}

void DataTableComponent::OnFrameworkUpdate(float, float) {
  if (manager_) manager_->Update();
}

}  // namespace fw
