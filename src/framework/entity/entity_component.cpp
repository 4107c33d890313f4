/*
 * Runs an EntityManager as a scene component: the scene file's groups become settings, Awake
 * builds the manager from them, and the framework's update and shutdown are passed on to it. The
 * resource manager and event bus can be set before or after Awake, since their setters store the
 * pointer and also hand it to a manager that exists.
 */
#include "framework/entity/entity_component.h"

#include <nlohmann/json.hpp>

#include "engine/assets/field_reader.h"
#include "engine/core/log.h"

namespace fw {

eng::ComponentRegistry& EntityComponent::Registry() {
  // Made on the first call, so registration works even from static initialisers, whatever their
  // order.
  static eng::ComponentRegistry registry;
  return registry;
}

EntityLogicRegistry& EntityComponent::LogicRegistry() {
  static EntityLogicRegistry registry;
  return registry;
}

void EntityComponent::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<EntityComponent>("EntityComponent", [](EntityComponent& c, eng::FieldReader& f) {
    const nlohmann::json& groups = f.Json("groups");
    if (groups.is_null()) return;
    if (!groups.is_array()) {
      f.Fail("groups", "must be a list of groups");
      return;
    }
    std::vector<EntityGroupSettings> settings;
    for (const nlohmann::json& g : groups) {
      if (!g.is_object()) {
        f.Fail("groups", "each group must be an object");
        return;
      }
      eng::FieldReader group(g, "entity group");
      EntityGroupSettings s;
      s.name = group.String("name");
      // The struct's own value goes in as the fallback, which keeps the defaults in
      // EntityGroupSettings.
      s.instanceCapacity = group.Int("capacity", s.instanceCapacity);
      s.instanceExpireTime = group.Float("expireTime", s.instanceExpireTime);
      s.instanceAutoReleaseInterval = group.Float("autoReleaseInterval", s.instanceAutoReleaseInterval);
      if (group.HasErrors() || s.name.empty()) {
        // The order of the test matters: front() may be called only when there are errors.
        f.Fail("groups", group.HasErrors() ? group.Errors().front() : "a group needs a name");
        return;
      }
      settings.push_back(std::move(s));
    }
    // Reached only when every group was read, so one bad group leaves the component's settings
    // untouched.
    c.SetGroupSettings(std::move(settings));
  });
}

void EntityComponent::SetResourceManager(ResourceManager* resources) {
  resources_ = resources;
  if (manager_) manager_->SetResourceManager(resources);
}

void EntityComponent::SetEventManager(EventManager* events) {
  events_ = events;
  if (manager_) manager_->SetEventManager(events);
}

void EntityComponent::Awake() {
  FrameworkComponent::Awake();
  manager_ = std::make_unique<EntityManager>(GetWorld(), Registry(), LogicRegistry(), &GetNode());
  manager_->SetResourceManager(resources_);
  manager_->SetEventManager(events_);
  // The settings are read only here; changing them later does not alter a manager already built.
  for (const EntityGroupSettings& g : groupSettings_) manager_->AddEntityGroup(g);
}

void EntityComponent::OnDestroy() {
  manager_.reset();
  FrameworkComponent::OnDestroy();
}

void EntityComponent::OnFrameworkUpdate(float elapseSeconds, float realElapseSeconds) {
  // Needs the manager, so it may run only between Awake and OnDestroy.
  manager_->Update(elapseSeconds, realElapseSeconds);
}

// The manager object outlives its shutdown and is freed in OnDestroy.
void EntityComponent::OnFrameworkShutdown() { manager_->Shutdown(); }

}  // namespace fw
