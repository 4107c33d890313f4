// The data tables as a framework service. The manager is made on first use from the event and resource
// components; it is null (logged) when either is missing from the scene.
#pragma once

#include <memory>

#include "framework/base/framework_component.h"
#include "framework/data_table/data_table_manager.h"

namespace fw {

class DataTableComponent final : public FrameworkComponent {
 public:
  void Start() override;
  int Priority() const override { return priority::kDataTable; }
  void OnFrameworkUpdate(float elapseSeconds, float realElapseSeconds) override;

  DataTableManager* Manager();

 private:
  std::unique_ptr<DataTableManager> manager_;
  bool missingLinks_ = false;
};

}  // namespace fw
