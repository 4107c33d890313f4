// Events of dictionary file loads.
#pragma once

#include <string>
#include <utility>

#include "framework/event/game_event_args.h"

namespace fw {

// A dictionary file has been read; fired on the bus with the load's user data.
class LoadDictionarySuccessEventArgs final : public GameEventArgs {
 public:
  static int EventId() { return EventIdOf<LoadDictionarySuccessEventArgs>(); }
  int Id() const override { return EventId(); }

  static LoadDictionarySuccessEventArgs* Create(std::string dictionaryAssetName, float duration, const void* userData) {
    auto* e = ReferencePool::Acquire<LoadDictionarySuccessEventArgs>();
    e->dictionaryAssetName_ = std::move(dictionaryAssetName);
    e->duration_ = duration;
    e->userData_ = userData;
    return e;
  }
  void Clear() override {
    dictionaryAssetName_.clear();
    duration_ = 0.0f;
    userData_ = nullptr;
  }

  const std::string& DictionaryAssetName() const { return dictionaryAssetName_; }
  // Seconds from the start of the load to its end.
  float Duration() const { return duration_; }
  const void* UserData() const { return userData_; }

 private:
  std::string dictionaryAssetName_;
  float duration_ = 0.0f;
  const void* userData_ = nullptr;
};

// A dictionary file could not be read or parsed; fired on the bus with the load's user data.
class LoadDictionaryFailureEventArgs final : public GameEventArgs {
 public:
  static int EventId() { return EventIdOf<LoadDictionaryFailureEventArgs>(); }
  int Id() const override { return EventId(); }

  static LoadDictionaryFailureEventArgs* Create(std::string dictionaryAssetName, std::string errorMessage,
                                                const void* userData) {
    auto* e = ReferencePool::Acquire<LoadDictionaryFailureEventArgs>();
    e->dictionaryAssetName_ = std::move(dictionaryAssetName);
    e->errorMessage_ = std::move(errorMessage);
    e->userData_ = userData;
    return e;
  }
  void Clear() override {
    dictionaryAssetName_.clear();
    errorMessage_.clear();
    userData_ = nullptr;
  }

  const std::string& DictionaryAssetName() const { return dictionaryAssetName_; }
  const std::string& ErrorMessage() const { return errorMessage_; }
  const void* UserData() const { return userData_; }

 private:
  std::string dictionaryAssetName_;
  std::string errorMessage_;
  const void* userData_ = nullptr;
};

}  // namespace fw
