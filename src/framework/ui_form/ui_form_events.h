// Events of form openings and closings, fired on the bus (delivered at its next update) with the
// opening's user data.
#pragma once

#include <any>
#include <string>
#include <utility>

#include "engine/core/ref.h"
#include "framework/event/game_event.h"
#include "framework/ui_form/ui_form.h"

namespace fw {

// A form has opened: its logic's OnOpen has run.
class OpenUIFormSuccessEventArgs final : public GameEvent<OpenUIFormSuccessEventArgs> {
 public:
  static OpenUIFormSuccessEventArgs* Create(UIForm& form, float duration, std::any userData) {
    auto* e = ReferencePool::Acquire<OpenUIFormSuccessEventArgs>();
    e->form_.Reset(&form);
    e->serialId_ = form.SerialId();
    e->duration_ = duration;
    e->userData_ = std::move(userData);
    return e;
  }
  void Clear() override {
    form_.Reset();
    serialId_ = 0;
    duration_ = 0.0f;
    userData_.reset();
  }

  // Null once the instance is gone. By delivery the form may have been closed (and even opened
  // again): SerialId() is this opening's, compare it with UIForm()->SerialId() before using the form.
  fw::UIForm* UIForm() const { return form_.Get(); }
  int SerialId() const { return serialId_; }
  // Seconds from the request to the opening.
  float Duration() const { return duration_; }
  const std::any& UserData() const { return userData_; }

 private:
  eng::Ref<fw::UIForm> form_;
  int serialId_ = 0;
  float duration_ = 0.0f;
  std::any userData_;
};

// An opening could not be completed (unknown group, unreadable or broken asset, no form logic in it).
class OpenUIFormFailureEventArgs final : public GameEvent<OpenUIFormFailureEventArgs> {
 public:
  static OpenUIFormFailureEventArgs* Create(int serialId, std::string assetName, std::string groupName,
                                            bool pauseCoveredUIForm, std::string errorMessage, std::any userData) {
    auto* e = ReferencePool::Acquire<OpenUIFormFailureEventArgs>();
    e->serialId_ = serialId;
    e->assetName_ = std::move(assetName);
    e->groupName_ = std::move(groupName);
    e->pauseCoveredUIForm_ = pauseCoveredUIForm;
    e->errorMessage_ = std::move(errorMessage);
    e->userData_ = std::move(userData);
    return e;
  }
  void Clear() override {
    serialId_ = 0;
    assetName_.clear();
    groupName_.clear();
    pauseCoveredUIForm_ = false;
    errorMessage_.clear();
    userData_.reset();
  }

  int SerialId() const { return serialId_; }
  const std::string& UIFormAssetName() const { return assetName_; }
  const std::string& UIGroupName() const { return groupName_; }
  bool PauseCoveredUIForm() const { return pauseCoveredUIForm_; }
  const std::string& ErrorMessage() const { return errorMessage_; }
  const std::any& UserData() const { return userData_; }

 private:
  int serialId_ = 0;
  std::string assetName_;
  std::string groupName_;
  bool pauseCoveredUIForm_ = false;
  std::string errorMessage_;
  std::any userData_;
};

// A form has closed: its logic's OnClose has run and the instance waits in the pool.
class CloseUIFormCompleteEventArgs final : public GameEvent<CloseUIFormCompleteEventArgs> {
 public:
  static CloseUIFormCompleteEventArgs* Create(int serialId, std::string assetName, std::string groupName,
                                              std::any userData) {
    auto* e = ReferencePool::Acquire<CloseUIFormCompleteEventArgs>();
    e->serialId_ = serialId;
    e->assetName_ = std::move(assetName);
    e->groupName_ = std::move(groupName);
    e->userData_ = std::move(userData);
    return e;
  }
  void Clear() override {
    serialId_ = 0;
    assetName_.clear();
    groupName_.clear();
    userData_.reset();
  }

  int SerialId() const { return serialId_; }
  const std::string& UIFormAssetName() const { return assetName_; }
  const std::string& UIGroupName() const { return groupName_; }
  const std::any& UserData() const { return userData_; }

 private:
  int serialId_ = 0;
  std::string assetName_;
  std::string groupName_;
  std::any userData_;
};

}  // namespace fw
