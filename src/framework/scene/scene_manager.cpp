/*
 * Loads and unloads scenes in two halves: the public calls check and record a request, and Update
 * carries it out. A load waits in loading_ until its file is read, then its tree is built and
 * entered in loaded_; an unload is a flag on the loaded_ entry until the next Update destroys the
 * root. Outcomes go out as events that carry the caller's user data. An entry whose root was
 * destroyed elsewhere counts as not loaded.
 */
#include "framework/scene/scene_manager.h"

#include <algorithm>

#include "engine/assets/prefab.h"
#include "engine/assets/prefab_instantiator.h"
#include "engine/core/log.h"
#include "framework/scene/scene_events.h"

namespace fw {

SceneManager::SceneManager(EventManager& events, ResourceManager& resources, eng::World& world)
    : events_(events), reads_(resources), world_(world) {}

void SceneManager::LoadScene(std::string sceneAssetName, int /*priority*/, const void* userData) {
  if (sceneAssetName.empty()) {
    FailLoad(sceneAssetName, "Scene asset name is invalid.", userData);
    return;
  }
  // These three checks keep a name from being requested while it is loading, standing or on its
  // way out. An entry whose root has vanished passes all of them, so such a scene can be loaded
  // again.
  if (SceneIsUnloading(sceneAssetName)) {
    FailLoad(sceneAssetName, "Scene asset '" + sceneAssetName + "' is being unloaded.", userData);
    return;
  }
  if (SceneIsLoading(sceneAssetName)) {
    FailLoad(sceneAssetName, "Scene asset '" + sceneAssetName + "' is being loaded.", userData);
    return;
  }
  if (SceneIsLoaded(sceneAssetName)) {
    FailLoad(sceneAssetName, "Scene asset '" + sceneAssetName + "' is already loaded.", userData);
    return;
  }
  Loading load;
  load.assetName = sceneAssetName;
  load.userData = userData;
  load.started = std::chrono::steady_clock::now();
  load.readSerial = reads_.Read(sceneAssetName, nullptr);
  loading_.push_back(std::move(load));
  events_.Fire(this, LoadSceneUpdateEventArgs::Create(std::move(sceneAssetName), 0.0f, userData));
}

void SceneManager::UnloadScene(std::string sceneAssetName, const void* userData) {
  // The search below compares names alone, so entries without a root must go first or a vanished
  // scene would be accepted for unloading.
  DropVanished();
  auto it =
      std::find_if(loaded_.begin(), loaded_.end(), [&](const Loaded& s) { return s.assetName == sceneAssetName; });
  std::string error;
  if (SceneIsLoading(sceneAssetName)) {
    error = "Scene asset '" + sceneAssetName + "' is being loaded.";
  } else if (it == loaded_.end()) {
    error = "Scene asset '" + sceneAssetName + "' is not loaded.";
  } else if (it->unloading) {
    error = "Scene asset '" + sceneAssetName + "' is being unloaded.";
  }
  if (!error.empty()) {
    eng::Log::Warning("Unload scene failure: {}", error);
    events_.Fire(this, UnloadSceneFailureEventArgs::Create(std::move(sceneAssetName), std::move(error), userData));
    return;
  }
  // The scene is only marked here. Until the next Update its root still stands and SceneRoot still
  // returns it, though SceneIsLoaded already says false.
  it->unloading = true;
  it->unloadUserData = userData;
}

const SceneManager::Loaded* SceneManager::FindLoaded(std::string_view assetName) const {
  for (const Loaded& s : loaded_) {
    if (s.assetName == assetName && s.root) return &s;
  }
  return nullptr;
}

bool SceneManager::SceneIsLoaded(std::string_view sceneAssetName) const {
  const Loaded* s = FindLoaded(sceneAssetName);
  return s && !s->unloading;
}

bool SceneManager::SceneIsLoading(std::string_view sceneAssetName) const {
  return std::any_of(loading_.begin(), loading_.end(), [&](const Loading& l) { return l.assetName == sceneAssetName; });
}

bool SceneManager::SceneIsUnloading(std::string_view sceneAssetName) const {
  const Loaded* s = FindLoaded(sceneAssetName);
  return s && s->unloading;
}

std::vector<std::string> SceneManager::GetLoadedSceneAssetNames() const {
  std::vector<std::string> names;
  for (const Loaded& s : loaded_) {
    if (s.root && !s.unloading) names.push_back(s.assetName);
  }
  return names;
}

std::vector<std::string> SceneManager::GetLoadingSceneAssetNames() const {
  std::vector<std::string> names;
  for (const Loading& l : loading_) names.push_back(l.assetName);
  return names;
}

eng::Node* SceneManager::SceneRoot(std::string_view sceneAssetName) const {
  const Loaded* s = FindLoaded(sceneAssetName);
  return s ? s->root.Get() : nullptr;
}

void SceneManager::DropVanished() {
  std::erase_if(loaded_, [](const Loaded& s) { return !s.root; });
}

void SceneManager::Update() {
  // Runs first so that the unloads gathered below start out with a root to destroy.
  DropVanished();
  std::vector<Loaded> unloads;
  for (auto it = loaded_.begin(); it != loaded_.end();) {
    if (it->unloading) {
      // Entries leave loaded_ before anything is destroyed or fired, so a call back into the
      // manager from there can not disturb this walk or find the old entry.
      unloads.push_back(std::move(*it));
      it = loaded_.erase(it);
    } else {
      ++it;
    }
  }
  for (Loaded& s : unloads) {
    world_.Destroy(s.root.Get());
    events_.Fire(this, UnloadSceneSuccessEventArgs::Create(std::move(s.assetName), s.unloadUserData));
  }

  for (AssetReadQueue::Result& result : reads_.TakeCompleted()) {
    // Reads are matched by serial and not by name, so a result left over from before a Shutdown
    // can not complete a newer load of the same scene.
    auto it =
        std::find_if(loading_.begin(), loading_.end(), [&](const Loading& l) { return l.readSerial == result.serial; });
    if (it == loading_.end()) continue;
    // The entry is taken out before FinishLoad, so the scene no longer counts as loading when its
    // outcome is fired, and `it` is not used after the lists change.
    Loading load = std::move(*it);
    loading_.erase(it);
    FinishLoad(load, result);
  }
}

void SceneManager::FinishLoad(const Loading& load, const AssetReadQueue::Result& result) {
  if (!result.success) {
    // A failed read carries its reason in `data`, where a successful one carries the file's
    // content.
    FailLoad(load.assetName, result.data, load.userData);
    return;
  }
  // Progress 1 stands for the file being read, so a load that then can not be built reports 1 and
  // a failure after it.
  events_.Fire(this, LoadSceneUpdateEventArgs::Create(load.assetName, 1.0f, load.userData));
  if (!registry_) {
    FailLoad(load.assetName, "There is no component registry to build scenes with.", load.userData);
    return;
  }
  auto prefab = eng::Prefab::Parse(result.data, load.assetName);
  if (!prefab) {
    FailLoad(load.assetName, "Scene asset '" + load.assetName + "' is no node tree.", load.userData);
    return;
  }
  eng::PrefabInstantiator instantiator(*registry_, resolver_);
  eng::Node* root = instantiator.Instantiate(*prefab, world_);
  if (!root) {
    FailLoad(load.assetName, "Scene asset '" + load.assetName + "' can not be built.", load.userData);
    return;
  }
  // The scene is entered before the success event is fired, so SceneIsLoaded is already true for
  // whoever handles it.
  loaded_.push_back({load.assetName, eng::Ref<eng::Node>(root), false, nullptr});
  const float duration = std::chrono::duration<float>(std::chrono::steady_clock::now() - load.started).count();
  events_.Fire(this, LoadSceneSuccessEventArgs::Create(load.assetName, duration, load.userData));
}

void SceneManager::FailLoad(const std::string& assetName, std::string error, const void* userData) {
  eng::Log::Warning("Load scene failure: {}", error);
  events_.Fire(this, LoadSceneFailureEventArgs::Create(assetName, std::move(error), userData));
}

void SceneManager::Shutdown() {
  // Reads under way are not stopped; a result that arrives later finds no entry in Update and is
  // dropped.
  loading_.clear();
  for (Loaded& s : loaded_) {
    if (s.root) world_.Destroy(s.root.Get());
  }
  loaded_.clear();
}

}  // namespace fw
