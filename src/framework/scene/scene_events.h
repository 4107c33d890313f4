// Events of scene loads and unloads, fired on the bus with the call's user data.
#pragma once

#include <string>
#include <utility>

#include "framework/event/game_event.h"

namespace fw {

namespace detail {
// The fields every scene event carries.
class SceneEventBase : public GameEventArgs {
 public:
  void Clear() override {
    sceneAssetName_.clear();
    userData_ = nullptr;
  }
  const std::string& SceneAssetName() const { return sceneAssetName_; }
  const void* UserData() const { return userData_; }

 protected:
  void Set(std::string sceneAssetName, const void* userData) {
    sceneAssetName_ = std::move(sceneAssetName);
    userData_ = userData;
  }

 private:
  std::string sceneAssetName_;
  const void* userData_ = nullptr;
};
}  // namespace detail

// The scene's tree stands in the world.
class LoadSceneSuccessEventArgs final : public GameEvent<LoadSceneSuccessEventArgs, detail::SceneEventBase> {
 public:
  static LoadSceneSuccessEventArgs* Create(std::string sceneAssetName, float duration, const void* userData) {
    auto* e = ReferencePool::Acquire<LoadSceneSuccessEventArgs>();
    e->Set(std::move(sceneAssetName), userData);
    e->duration_ = duration;
    return e;
  }
  void Clear() override {
    SceneEventBase::Clear();
    duration_ = 0.0f;
  }
  // Seconds from the load call to the scene standing.
  float Duration() const { return duration_; }

 private:
  float duration_ = 0.0f;
};

// The scene could not be read or built, or it is loaded or loading already.
class LoadSceneFailureEventArgs final : public GameEvent<LoadSceneFailureEventArgs, detail::SceneEventBase> {
 public:
  static LoadSceneFailureEventArgs* Create(std::string sceneAssetName, std::string errorMessage, const void* userData) {
    auto* e = ReferencePool::Acquire<LoadSceneFailureEventArgs>();
    e->Set(std::move(sceneAssetName), userData);
    e->errorMessage_ = std::move(errorMessage);
    return e;
  }
  void Clear() override {
    SceneEventBase::Clear();
    errorMessage_.clear();
  }
  const std::string& ErrorMessage() const { return errorMessage_; }

 private:
  std::string errorMessage_;
};

// How far a load has come, 0..1.
class LoadSceneUpdateEventArgs final : public GameEvent<LoadSceneUpdateEventArgs, detail::SceneEventBase> {
 public:
  static LoadSceneUpdateEventArgs* Create(std::string sceneAssetName, float progress, const void* userData) {
    auto* e = ReferencePool::Acquire<LoadSceneUpdateEventArgs>();
    e->Set(std::move(sceneAssetName), userData);
    e->progress_ = progress;
    return e;
  }
  void Clear() override {
    SceneEventBase::Clear();
    progress_ = 0.0f;
  }
  float Progress() const { return progress_; }

 private:
  float progress_ = 0.0f;
};

// The scene's tree is destroyed (it goes at the end of the frame).
class UnloadSceneSuccessEventArgs final : public GameEvent<UnloadSceneSuccessEventArgs, detail::SceneEventBase> {
 public:
  static UnloadSceneSuccessEventArgs* Create(std::string sceneAssetName, const void* userData) {
    auto* e = ReferencePool::Acquire<UnloadSceneSuccessEventArgs>();
    e->Set(std::move(sceneAssetName), userData);
    return e;
  }
};

// The scene was not loaded (or is still loading, or is being unloaded already).
class UnloadSceneFailureEventArgs final : public GameEvent<UnloadSceneFailureEventArgs, detail::SceneEventBase> {
 public:
  static UnloadSceneFailureEventArgs* Create(std::string sceneAssetName, std::string errorMessage,
                                             const void* userData) {
    auto* e = ReferencePool::Acquire<UnloadSceneFailureEventArgs>();
    e->Set(std::move(sceneAssetName), userData);
    e->errorMessage_ = std::move(errorMessage);
    return e;
  }
  void Clear() override {
    SceneEventBase::Clear();
    errorMessage_.clear();
  }
  const std::string& ErrorMessage() const { return errorMessage_; }

 private:
  std::string errorMessage_;
};

}  // namespace fw
