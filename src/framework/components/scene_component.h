// Scene loading as a framework service, into the world this component lives in. The game gives the
// component registry that scene files are built with (SetComponentRegistry). The manager is made on
// first use from the event and resource components; it is null (logged) when either is missing.
#pragma once

#include <memory>

#include "framework/base/framework_component.h"
#include "framework/scene/scene_manager.h"

namespace fw {

class SceneComponent final : public FrameworkComponent {
 public:
  void Start() override;
  int Priority() const override { return priority::kScene; }
  void OnFrameworkUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnFrameworkShutdown() override;

  // Kept for the manager when it is made later; must outlive the loads.
  void SetComponentRegistry(const eng::ComponentRegistry* registry);
  void SetPrefabResolver(eng::PrefabResolver resolver);

  SceneManager* Manager();

 private:
  std::unique_ptr<SceneManager> manager_;
  const eng::ComponentRegistry* registry_ = nullptr;
  eng::PrefabResolver resolver_;
  bool missingLinks_ = false;
};

}  // namespace fw
