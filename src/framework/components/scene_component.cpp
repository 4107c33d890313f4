/*
 * Makes the scene manager on first use for this component's world and passes updates and shutdown
 * on to it. The component registry and prefab resolver are kept here too, so they can be set
 * before or after the manager exists.
 */
#include "framework/components/scene_component.h"

#include "framework/components/service_links.h"

namespace fw {

void SceneComponent::Start() { Manager(); }

void SceneComponent::SetComponentRegistry(const eng::ComponentRegistry* registry) {
  // Just the pointer is stored; the caller keeps ownership of the registry.
  registry_ = registry;
  if (manager_) manager_->SetComponentRegistry(registry_);
}

void SceneComponent::SetPrefabResolver(eng::PrefabResolver resolver) {
  resolver_ = std::move(resolver);
  if (manager_) manager_->SetPrefabResolver(resolver_);
}

SceneManager* SceneComponent::Manager() {
  if (manager_ || missingLinks_) return manager_.get();
  ServiceLinks links;
  if (!FindServiceLinks("Scene", links)) {
    missingLinks_ = true;
    return nullptr;
  }
  manager_ = std::make_unique<SceneManager>(*links.events, *links.resources, GetWorld());
  // Hands over whatever was set before the manager existed.
  manager_->SetComponentRegistry(registry_);
  manager_->SetPrefabResolver(resolver_);
  return manager_.get();
}

void SceneComponent::OnFrameworkUpdate(float, float) {
  if (manager_) manager_->Update();
}

void SceneComponent::OnFrameworkShutdown() {
  if (manager_) manager_->Shutdown();
}

}  // namespace fw
