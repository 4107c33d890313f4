// The in-memory data tree as a framework service.
#pragma once

#include "framework/base/framework_component.h"
#include "framework/data_node/data_node_manager.h"

namespace fw {

class DataNodeComponent final : public FrameworkComponent {
 public:
  void OnFrameworkShutdown() override { manager_.Clear(); }

  DataNodeManager& Manager() { return manager_; }

 private:
  DataNodeManager manager_;
};

}  // namespace fw
