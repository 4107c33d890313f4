// The success and failure events of a text asset load (configuration, data table, dictionary):
// the asset's name, how long the load took or why it failed, and the load's user data. Each kind
// of asset has its own pair of event classes, so a handler of one kind never sees another:
//   class LoadConfigSuccessEventArgs final : public LoadAssetSuccessEventArgs<LoadConfigSuccessEventArgs> {};
#pragma once

#include <string>
#include <utility>

#include "framework/event/game_event.h"

namespace fw {

template <typename Derived>
class LoadAssetSuccessEventArgs : public GameEvent<Derived> {
 public:
  static Derived* Create(std::string assetName, float duration, const void* userData) {
    auto* e = ReferencePool::Acquire<Derived>();
    e->assetName_ = std::move(assetName);
    e->duration_ = duration;
    e->userData_ = userData;
    return e;
  }
  void Clear() override {
    assetName_.clear();
    duration_ = 0.0f;
    userData_ = nullptr;
  }

  const std::string& AssetName() const { return assetName_; }
  // Seconds from the start of the load to its end.
  float Duration() const { return duration_; }
  const void* UserData() const { return userData_; }

 private:
  std::string assetName_;
  float duration_ = 0.0f;
  const void* userData_ = nullptr;
};

template <typename Derived>
class LoadAssetFailureEventArgs : public GameEvent<Derived> {
 public:
  static Derived* Create(std::string assetName, std::string errorMessage, const void* userData) {
    auto* e = ReferencePool::Acquire<Derived>();
    e->assetName_ = std::move(assetName);
    e->errorMessage_ = std::move(errorMessage);
    e->userData_ = userData;
    return e;
  }
  void Clear() override {
    assetName_.clear();
    errorMessage_.clear();
    userData_ = nullptr;
  }

  const std::string& AssetName() const { return assetName_; }
  const std::string& ErrorMessage() const { return errorMessage_; }
  const void* UserData() const { return userData_; }

 private:
  std::string assetName_;
  std::string errorMessage_;
  const void* userData_ = nullptr;
};

}  // namespace fw
