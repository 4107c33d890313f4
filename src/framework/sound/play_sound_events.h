// Events of sound plays, fired on the bus with the play's serial id and user data.
#pragma once

#include <string>
#include <utility>

#include "framework/event/game_event.h"

namespace fw {

// The sound's file was read and it is playing now.
class PlaySoundSuccessEventArgs final : public GameEvent<PlaySoundSuccessEventArgs> {
 public:
  static PlaySoundSuccessEventArgs* Create(int serialId, std::string soundAssetName, float duration,
                                           const void* userData) {
    auto* e = ReferencePool::Acquire<PlaySoundSuccessEventArgs>();
    e->serialId_ = serialId;
    e->soundAssetName_ = std::move(soundAssetName);
    e->duration_ = duration;
    e->userData_ = userData;
    return e;
  }
  void Clear() override {
    serialId_ = 0;
    soundAssetName_.clear();
    duration_ = 0.0f;
    userData_ = nullptr;
  }

  int SerialId() const { return serialId_; }
  const std::string& SoundAssetName() const { return soundAssetName_; }
  // Seconds from the play call to the start of the sound.
  float Duration() const { return duration_; }
  const void* UserData() const { return userData_; }

 private:
  int serialId_ = 0;
  std::string soundAssetName_;
  float duration_ = 0.0f;
  const void* userData_ = nullptr;
};

// The sound did not play: no such group, the file is missing or no sound, the group is busy with
// sounds of higher priority, or the audio device is off.
class PlaySoundFailureEventArgs final : public GameEvent<PlaySoundFailureEventArgs> {
 public:
  static PlaySoundFailureEventArgs* Create(int serialId, std::string soundAssetName, std::string soundGroupName,
                                           std::string errorMessage, const void* userData) {
    auto* e = ReferencePool::Acquire<PlaySoundFailureEventArgs>();
    e->serialId_ = serialId;
    e->soundAssetName_ = std::move(soundAssetName);
    e->soundGroupName_ = std::move(soundGroupName);
    e->errorMessage_ = std::move(errorMessage);
    e->userData_ = userData;
    return e;
  }
  void Clear() override {
    serialId_ = 0;
    soundAssetName_.clear();
    soundGroupName_.clear();
    errorMessage_.clear();
    userData_ = nullptr;
  }

  int SerialId() const { return serialId_; }
  const std::string& SoundAssetName() const { return soundAssetName_; }
  const std::string& SoundGroupName() const { return soundGroupName_; }
  const std::string& ErrorMessage() const { return errorMessage_; }
  const void* UserData() const { return userData_; }

 private:
  int serialId_ = 0;
  std::string soundAssetName_;
  std::string soundGroupName_;
  std::string errorMessage_;
  const void* userData_ = nullptr;
};

}  // namespace fw
