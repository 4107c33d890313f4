// Sounds by asset name, played in named groups. PlaySound answers a serial id at once; the file is
// read through the resource manager and the sound starts on a later Update(), which fires
// PlaySoundSuccessEventArgs or PlaySoundFailureEventArgs (delivered on the bus's next update). A file is
// decoded on its first play, on the audio system's decoding thread, so a long track holds up no frame;
// the play starts on the first Update after it is decoded. A file that has been played once stays
// decoded, so the next play of it skips the read and the decoding. A streamed group's files (the music)
// are kept encoded instead and decoded a little at a time as they play.
//
// A group plays at most its agent count of sounds at once. When it is full, a new sound replaces the
// playing sound of the lowest priority (the oldest of those) unless that one has a higher priority
// than the new sound, which then fails.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/event/event_manager.h"
#include "framework/resource/asset_read_queue.h"
#include "framework/resource/resource_manager.h"
#include "framework/sound/play_sound_params.h"
#include "framework/sound/sound_group.h"

namespace eng {
class AudioSystem;
}

namespace fw {

class SoundManager {
 public:
  SoundManager(EventManager& events, ResourceManager& resources);
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // The device the groups play on; null plays nothing (every play then fails). Groups added before
  // are set up on it.
  void SetAudioSystem(eng::AudioSystem* audio);
  eng::AudioSystem* AudioSystem() const { return audio_; }

  // False (logged) for an empty name, a negative agent count or a name that is taken.
  // A streamed group's sounds are kept encoded and decoded as they play (AudioSystem::StreamSound).
  bool AddSoundGroup(std::string name, int agentCount, bool streamed = false);
  // Null when there is no group of that name.
  SoundGroup* GetSoundGroup(std::string_view name) const;
  int SoundGroupCount() const { return static_cast<int>(groups_.size()); }

  int PlaySound(std::string soundAssetName, std::string soundGroupName, int priority = 0,
                const PlaySoundParams& params = {}, const void* userData = nullptr);
  bool IsLoadingSound(int serialId) const;
  // Whether the sound of that play is sounding now.
  bool IsPlayingSound(int serialId) const;
  // Cancels a play that is still loading or stops one that plays; false when it is neither.
  bool StopSound(int serialId);
  void StopAllLoadingSounds();
  void StopAllLoadedSounds();

  void Update();

 private:
  struct Request {
    int serialId = 0;
    int readSerial = 0;  // 0: the sound was decoded already, nothing to read
    std::string assetName;
    std::string groupName;
    int priority = 0;
    PlaySoundParams params;
    const void* userData = nullptr;
    std::chrono::steady_clock::time_point started;
  };
  struct Playing {
    int serialId = 0;
    int soundId = 0;
    std::string groupName;
    int priority = 0;
  };

  void Start(const Request& request);
  void Fail(const Request& request, std::string error);
  void FailAudioOff(const Request& request);
  void Fire(const Request& request, std::string error);
  void DropEndedSounds();

  EventManager& events_;
  AssetReadQueue reads_;
  eng::AudioSystem* audio_ = nullptr;
  std::vector<std::unique_ptr<SoundGroup>> groups_;
  std::vector<Request> loading_;
  std::vector<Request> decoding_;  // read, waiting for the audio system's decoding thread
  std::vector<Playing> playing_;   // in the order they started
  int nextSerial_ = 1;
  bool audioOffLogged_ = false;
};

}  // namespace fw
