// The state machines as a framework service. The procedure machine is one of them, so this updates
// at the procedures' priority.
#pragma once

#include "framework/base/framework_component.h"
#include "framework/fsm/fsm_manager.h"

namespace fw {

class FsmComponent final : public FrameworkComponent {
 public:
  int Priority() const override { return priority::kProcedure; }
  void OnFrameworkUpdate(float elapseSeconds, float realElapseSeconds) override {
    manager_.Update(elapseSeconds, realElapseSeconds);
  }
  void OnFrameworkShutdown() override { manager_.Shutdown(); }

  FsmManager& Manager() { return manager_; }

 private:
  FsmManager manager_;
};

}  // namespace fw
