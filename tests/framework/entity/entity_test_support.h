// A bare world with the framework services an entity show needs: a resource reader over a throw-away
// assets folder, the event bus, the entity component, and a ticker that runs the framework update in
// every frame's Update (as the launcher's base component does). Shared by the game's entity tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "framework/base/framework_component.h"
#include "framework/base/game_entry.h"
#include "framework/entity/entity_component.h"
#include "framework/entity/entity_events.h"
#include "framework/event/event_manager.h"
#include "framework/resource/resource_manager.h"
#include "support/temp_folder.h"

namespace entity_test {

// A fresh folder used as the assets root; files are written by their path after "Assets/MainGame/".
class TempAssets : public testing_support::TempFolder {
 public:
  // An entity template under "Prefabs/Entity/".
  void WriteEntity(const std::string& name, const std::string& json) const {
    Write("Prefabs/Entity/" + name + ".prefab", json);
  }
};

class ResourceService : public fw::FrameworkComponent {
 public:
  fw::ResourceManager manager{""};
  int Priority() const override { return fw::priority::kResource; }
  void OnFrameworkUpdate(float, float) override { manager.Update(); }
};

class EventService : public fw::FrameworkComponent {
 public:
  fw::EventManager manager;
  int Priority() const override { return fw::priority::kEvent; }
  void OnFrameworkUpdate(float, float) override { manager.Update(); }
  void OnDestroy() override {
    manager.Shutdown();
    fw::FrameworkComponent::OnDestroy();
  }
};

class FrameworkTicker : public eng::Component {
 public:
  void Update() override { fw::GameEntry::Update(GetTime().DeltaTime(), GetTime().UnscaledDeltaTime()); }
};

// Records the show events of the bus.
struct ShowEvents {
  struct Success {
    std::string logicType;
    fw::Entity* entity;
    int entityId;
    std::any userData;
  };
  struct Failure {
    int entityId;
    std::string logicType;
    std::string asset;
    std::string group;
    std::string error;
    std::any userData;
  };

  explicit ShowEvents(fw::EventManager& events)
      : success_(events.Subscribe<fw::ShowEntitySuccessEventArgs>([this](fw::ShowEntitySuccessEventArgs& s) {
          successes.push_back({s.EntityLogicType(), s.Entity(), s.EntityId(), s.UserData()});
        })),
        failure_(events.Subscribe<fw::ShowEntityFailureEventArgs>([this](fw::ShowEntityFailureEventArgs& f) {
          failures.push_back({f.EntityId(), f.EntityLogicType(), f.EntityAssetName(), f.EntityGroupName(),
                              f.ErrorMessage(), f.UserData()});
        })) {}

  std::vector<Success> successes;
  std::vector<Failure> failures;

 private:
  fw::EventSubscription success_;
  fw::EventSubscription failure_;
};

// The services on one node of a world, set up the way the start scene does it.
class EntityWorld {
 public:
  static constexpr float kFrame = 0.1f;

  EntityWorld(const std::string& assetsRoot, std::vector<fw::EntityGroupSettings> groups) {
    eng::Node* node = world.CreateNode("Framework");
    node->SetActive(false);
    resources = node->AddComponent<ResourceService>();
    resources->manager.SetAssetsRoot(assetsRoot);
    events = node->AddComponent<EventService>();
    entity = node->AddComponent<fw::EntityComponent>();
    entity->SetGroupSettings(std::move(groups));
    entity->SetResourceManager(&resources->manager);
    entity->SetEventManager(&events->manager);
    node->AddComponent<FrameworkTicker>();
    node->SetActive(true);
    recorder = std::make_unique<ShowEvents>(events->manager);
  }
  ~EntityWorld() { recorder.reset(); }

  fw::EntityManager& Entities() { return *entity->Manager(); }
  void Frames(int n = 1) { world.RunFrames(n, kFrame); }
  // Steps until `seconds` of real time have passed (frames of kFrame, the last one shorter).
  void RunFor(float seconds) {
    while (seconds > 1e-6f) {
      const float dt = seconds < kFrame ? seconds : kFrame;
      world.Step(dt);
      seconds -= dt;
    }
  }

  eng::World world;
  ResourceService* resources = nullptr;
  EventService* events = nullptr;
  fw::EntityComponent* entity = nullptr;
  std::unique_ptr<ShowEvents> recorder;
};

inline std::vector<fw::EntityGroupSettings> Groups(std::initializer_list<const char*> names) {
  std::vector<fw::EntityGroupSettings> out;
  for (const char* n : names) out.push_back({n});
  return out;
}

}  // namespace entity_test
