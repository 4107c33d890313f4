// Scenes by asset name: a scene file is a prefab-format node tree that becomes a root of the world.
// LoadScene returns at once; the file is read through the resource manager, and the Update() after the
// read builds the tree with the component registry and fires LoadSceneSuccessEventArgs, or
// LoadSceneFailureEventArgs (also for a scene loaded or loading already). LoadSceneUpdateEventArgs
// reports 0 when the load starts and 1 when the file is read. UnloadScene destroys the scene's root on
// the next Update() and fires UnloadSceneSuccessEventArgs, or UnloadSceneFailureEventArgs for a scene
// that is not loaded. Every event is delivered on the bus's next update.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/assets/prefab_cache.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "framework/event/event_manager.h"
#include "framework/resource/asset_read_queue.h"
#include "framework/resource/resource_manager.h"

namespace fw {

class SceneManager {
 public:
  SceneManager(EventManager& events, ResourceManager& resources, eng::World& world);
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // The component types scene files may name; must outlive the loads. Without one a load fails.
  void SetComponentRegistry(const eng::ComponentRegistry* registry) { registry_ = registry; }
  // Finds the prefabs that scene nodes nest by name; none by default.
  void SetPrefabResolver(eng::PrefabResolver resolver) { resolver_ = std::move(resolver); }

  // `priority` orders nothing yet: every load completes on the update after its read.
  void LoadScene(std::string sceneAssetName, int priority = 0, const void* userData = nullptr);
  void UnloadScene(std::string sceneAssetName, const void* userData = nullptr);

  bool SceneIsLoaded(std::string_view sceneAssetName) const;
  bool SceneIsLoading(std::string_view sceneAssetName) const;
  bool SceneIsUnloading(std::string_view sceneAssetName) const;
  // In load order.
  std::vector<std::string> GetLoadedSceneAssetNames() const;
  std::vector<std::string> GetLoadingSceneAssetNames() const;
  // The root of a loaded scene, or null.
  eng::Node* SceneRoot(std::string_view sceneAssetName) const;

  void Update();
  // Drops the loads in flight and destroys every loaded scene, without events.
  void Shutdown();

 private:
  struct Loading {
    int readSerial = 0;
    std::string assetName;
    const void* userData = nullptr;
    std::chrono::steady_clock::time_point started;
  };
  struct Loaded {
    std::string assetName;
    eng::Ref<eng::Node> root;
    bool unloading = false;
    const void* unloadUserData = nullptr;
  };

  void FinishLoad(const Loading& load, const AssetReadQueue::Result& result);
  void FailLoad(const std::string& assetName, std::string error, const void* userData);
  const Loaded* FindLoaded(std::string_view assetName) const;
  // Forgets scenes whose root someone else destroyed.
  void DropVanished();

  EventManager& events_;
  AssetReadQueue reads_;
  eng::World& world_;
  const eng::ComponentRegistry* registry_ = nullptr;
  eng::PrefabResolver resolver_;
  std::vector<Loading> loading_;
  std::vector<Loaded> loaded_;
};

}  // namespace fw
