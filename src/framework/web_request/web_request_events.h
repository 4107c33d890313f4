// Events of web requests, fired on the bus with the request's user data when it has finished.
#pragma once

#include <string>
#include <utility>

#include "framework/event/game_event.h"

namespace fw {

// Carries the outcome of a finished web request to bus handlers, with one class for success and
// one for failure. Create takes an object from the reference pool and fills in every field, and
// Clear puts the fields back to their defaults so that nothing of one request shows up in the next
// use. The user data is a bare pointer that is passed through and not owned, so whoever added the
// request must keep its target alive until the handlers have run.
class WebRequestSuccessEventArgs final : public GameEvent<WebRequestSuccessEventArgs> {
 public:
  static WebRequestSuccessEventArgs* Create(int serialId, std::string webRequestUri, std::string bytes,
                                            const void* userData) {
    auto* e = ReferencePool::Acquire<WebRequestSuccessEventArgs>();
    e->serialId_ = serialId;
    e->webRequestUri_ = std::move(webRequestUri);
    e->bytes_ = std::move(bytes);
    e->userData_ = userData;
    return e;
  }
  void Clear() override {
    serialId_ = 0;
    webRequestUri_.clear();
    bytes_.clear();
    userData_ = nullptr;
  }

  int SerialId() const { return serialId_; }
  const std::string& WebRequestUri() const { return webRequestUri_; }
  const std::string& GetWebResponseBytes() const { return bytes_; }
  const void* UserData() const { return userData_; }

 private:
  int serialId_ = 0;
  std::string webRequestUri_;
  std::string bytes_;
  const void* userData_ = nullptr;
};

// Differs from the success event in carrying an error text in place of the response bytes; a
// failed request delivers no partial body.
class WebRequestFailureEventArgs final : public GameEvent<WebRequestFailureEventArgs> {
 public:
  static WebRequestFailureEventArgs* Create(int serialId, std::string webRequestUri, std::string errorMessage,
                                            const void* userData) {
    auto* e = ReferencePool::Acquire<WebRequestFailureEventArgs>();
    e->serialId_ = serialId;
    e->webRequestUri_ = std::move(webRequestUri);
    e->errorMessage_ = std::move(errorMessage);
    e->userData_ = userData;
    return e;
  }
  void Clear() override {
    serialId_ = 0;
    webRequestUri_.clear();
    errorMessage_.clear();
    userData_ = nullptr;
  }

  int SerialId() const { return serialId_; }
  const std::string& WebRequestUri() const { return webRequestUri_; }
  const std::string& ErrorMessage() const { return errorMessage_; }
  const void* UserData() const { return userData_; }

 private:
  int serialId_ = 0;
  std::string webRequestUri_;
  std::string errorMessage_;
  const void* userData_ = nullptr;
};

}  // namespace fw
