// The entity manager as a framework service on the start scene. Its groups come from the scene file:
//
//   { "type": "EntityComponent", "groups": [ { "name": "Effect", "capacity": 16, "expireTime": 60,
//                                              "autoReleaseInterval": 60 }, { "name": "Player" } ] }
//
// Entity assets are built with Registry() (the game registers its component types there) and logic
// classes come from LogicRegistry() (RegisterEntityLogic<T>("PlayerEntity")). The resource reader and
// the event bus are handed in with SetResourceManager / SetEventManager before the first show.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "framework/base/framework_component.h"
#include "framework/entity/entity_group.h"
#include "framework/entity/entity_logic_registry.h"
#include "framework/entity/entity_manager.h"

namespace fw {

class EntityComponent : public FrameworkComponent {
 public:
  static eng::ComponentRegistry& Registry();
  static EntityLogicRegistry& LogicRegistry();
  template <typename T>
  static bool RegisterEntityLogic(std::string name) {
    return LogicRegistry().Register<T>(std::move(name));
  }
  // Makes "EntityComponent" placeable in scene files.
  static void RegisterComponent(eng::ComponentRegistry& registry);

  // Groups made when the component awakes.
  void SetGroupSettings(std::vector<EntityGroupSettings> groups) { groupSettings_ = std::move(groups); }
  const std::vector<EntityGroupSettings>& GroupSettings() const { return groupSettings_; }
  void SetResourceManager(ResourceManager* resources);
  void SetEventManager(EventManager* events);

  // Null before Awake.
  EntityManager* Manager() const { return manager_.get(); }

  int Priority() const override { return priority::kEntity; }
  void Awake() override;
  void OnDestroy() override;
  void OnFrameworkUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnFrameworkShutdown() override;

 private:
  std::vector<EntityGroupSettings> groupSettings_;
  ResourceManager* resources_ = nullptr;
  EventManager* events_ = nullptr;
  std::unique_ptr<EntityManager> manager_;
};

}  // namespace fw
