// Events of data table file loads.
#pragma once

#include <string>
#include <utility>

#include "framework/event/game_event_args.h"

namespace fw {

// A data table file has been read; fired on the bus with the load's user data.
class LoadDataTableSuccessEventArgs final : public GameEventArgs {
 public:
  static int EventId() { return EventIdOf<LoadDataTableSuccessEventArgs>(); }
  int Id() const override { return EventId(); }

  static LoadDataTableSuccessEventArgs* Create(std::string dataTableAssetName, float duration, const void* userData) {
    auto* e = ReferencePool::Acquire<LoadDataTableSuccessEventArgs>();
    e->dataTableAssetName_ = std::move(dataTableAssetName);
    e->duration_ = duration;
    e->userData_ = userData;
    return e;
  }
  void Clear() override {
    dataTableAssetName_.clear();
    duration_ = 0.0f;
    userData_ = nullptr;
  }

  const std::string& DataTableAssetName() const { return dataTableAssetName_; }
  // Seconds from the start of the load to its end.
  float Duration() const { return duration_; }
  const void* UserData() const { return userData_; }

 private:
  std::string dataTableAssetName_;
  float duration_ = 0.0f;
  const void* userData_ = nullptr;
};

// A data table file could not be read or parsed; fired on the bus with the load's user data.
class LoadDataTableFailureEventArgs final : public GameEventArgs {
 public:
  static int EventId() { return EventIdOf<LoadDataTableFailureEventArgs>(); }
  int Id() const override { return EventId(); }

  static LoadDataTableFailureEventArgs* Create(std::string dataTableAssetName, std::string errorMessage,
                                               const void* userData) {
    auto* e = ReferencePool::Acquire<LoadDataTableFailureEventArgs>();
    e->dataTableAssetName_ = std::move(dataTableAssetName);
    e->errorMessage_ = std::move(errorMessage);
    e->userData_ = userData;
    return e;
  }
  void Clear() override {
    dataTableAssetName_.clear();
    errorMessage_.clear();
    userData_ = nullptr;
  }

  const std::string& DataTableAssetName() const { return dataTableAssetName_; }
  const std::string& ErrorMessage() const { return errorMessage_; }
  const void* UserData() const { return userData_; }

 private:
  std::string dataTableAssetName_;
  std::string errorMessage_;
  const void* userData_ = nullptr;
};

}  // namespace fw
