// Events of configuration file loads.
#pragma once

#include <string>
#include <utility>

#include "framework/event/game_event_args.h"

namespace fw {

// A configuration file has been read; fired on the bus with the load's user data.
class LoadConfigSuccessEventArgs final : public GameEventArgs {
 public:
  static int EventId() { return EventIdOf<LoadConfigSuccessEventArgs>(); }
  int Id() const override { return EventId(); }

  static LoadConfigSuccessEventArgs* Create(std::string configAssetName, float duration, const void* userData) {
    auto* e = ReferencePool::Acquire<LoadConfigSuccessEventArgs>();
    e->configAssetName_ = std::move(configAssetName);
    e->duration_ = duration;
    e->userData_ = userData;
    return e;
  }
  void Clear() override {
    configAssetName_.clear();
    duration_ = 0.0f;
    userData_ = nullptr;
  }

  const std::string& ConfigAssetName() const { return configAssetName_; }
  // Seconds from the start of the load to its end.
  float Duration() const { return duration_; }
  const void* UserData() const { return userData_; }

 private:
  std::string configAssetName_;
  float duration_ = 0.0f;
  const void* userData_ = nullptr;
};

// A configuration file could not be read or parsed; fired on the bus with the load's user data.
class LoadConfigFailureEventArgs final : public GameEventArgs {
 public:
  static int EventId() { return EventIdOf<LoadConfigFailureEventArgs>(); }
  int Id() const override { return EventId(); }

  static LoadConfigFailureEventArgs* Create(std::string configAssetName, std::string errorMessage,
                                            const void* userData) {
    auto* e = ReferencePool::Acquire<LoadConfigFailureEventArgs>();
    e->configAssetName_ = std::move(configAssetName);
    e->errorMessage_ = std::move(errorMessage);
    e->userData_ = userData;
    return e;
  }
  void Clear() override {
    configAssetName_.clear();
    errorMessage_.clear();
    userData_ = nullptr;
  }

  const std::string& ConfigAssetName() const { return configAssetName_; }
  const std::string& ErrorMessage() const { return errorMessage_; }
  const void* UserData() const { return userData_; }

 private:
  std::string configAssetName_;
  std::string errorMessage_;
  const void* userData_ = nullptr;
};

}  // namespace fw
