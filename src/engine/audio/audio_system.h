// Sound playback on SDL_mixer. Sounds play on the channels of a named group ("Sound", "Music");
// each group has a volume and a mute switch that apply to what it plays now and later. A device that
// does not open is logged once and leaves the system silent: plays answer 0, the group settings are
// still kept, so the game runs the same without sound. One system may be open at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/sound_group.h"

struct _Mix_Music;

namespace eng {

class SoundCache;
class SoundDecoder;

// Names one play of a sound; 0 is "nothing played". Ids are never reused.
using SoundId = int;

struct AudioOptions {
  int frequency = 44100;
  int outputChannels = 2;
  int bufferSamples = 1024;
};

struct PlayOptions {
  bool loop = false;
  float volume = 1.0f;  // 0..1, times the group's volume
};

class AudioSystem {
 public:
  AudioSystem();
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  bool Open(const AudioOptions& options = {});
  void Close();
  bool IsOpen() const { return open_; }

  // Groups may be added before or after Open. A full group replaces its oldest sound. A group of no
  // channels plays nothing but keeps its switches (a "Vibrate" group whose mute turns vibration off).
  bool AddGroup(const std::string& name, int channels);
  bool HasGroup(std::string_view name) const { return FindGroup(name) != nullptr; }
  const std::vector<SoundGroup>& Groups() const { return groups_; }
  // Clamped to 0..1; false for an unknown group.
  bool SetGroupVolume(std::string_view group, float volume);
  float GroupVolume(std::string_view group) const;
  bool SetGroupMute(std::string_view group, bool muted);
  bool GroupMute(std::string_view group) const;

  // Loads a file into the cache ahead of its first play (WAV; OGG where the mixer has it).
  bool Preload(const std::string& path);

  // Decodes a sound file read by someone else (the resource manager) and keeps it under `key`, which
  // Play and Preload take like a path. False (logged) when the audio is off or the bytes are no sound.
  bool LoadSound(const std::string& key, std::string_view bytes);
  bool HasSound(const std::string& key) const;
  // The same on the audio system's decoding thread, so that a long track does not stall the frame that
  // read it: the sound is there (HasSound) once a later CollectDecoded() has answered its key. A key
  // that is there or on its way already is not decoded again. False (logged) when the audio is off.
  bool DecodeSound(const std::string& key, std::string bytes);
  bool IsDecoding(const std::string& key) const;
  struct DecodedSound {
    std::string key;
    bool ok = false;  // false: the bytes were no sound (logged)
  };
  // The sounds decoded since the last call, in the cache from now on when they decoded.
  const std::vector<DecodedSound>& CollectDecoded();

  // Keeps a sound file's encoded bytes under `key` without decoding them: its plays stream it, decoding
  // a little ahead as it plays (the mixer's one music stream), so a long track never sits in memory
  // whole. One streamed sound plays at a time: a new one stops the last. A key that is there already
  // keeps its sound. False (logged) when the audio is off; bytes that are no sound fail their play.
  bool StreamSound(const std::string& key, std::string bytes);

  SoundId Play(const std::string& path, std::string_view group, const PlayOptions& options = {});
  // One track at a time: stops what the group plays, then loops the file.
  SoundId PlayMusic(const std::string& path, std::string_view group = "Music", float volume = 1.0f);
  bool IsPlaying(SoundId id) const;
  // Does nothing for a sound that has ended, even when its channel plays a newer sound now.
  void Stop(SoundId id);
  void StopGroup(std::string_view group);
  void StopAll();
  int PlayingCount(std::string_view group) const;
  // The volume the mixer applies to a playing sound (group volume, mute and the sound's own), 0..1;
  // -1 when the sound is not playing.
  float AppliedVolume(SoundId id) const;

 private:
  struct Channel {
    SoundId id = 0;
    float volume = 1.0f;
    std::uint64_t started = 0;
  };

  SoundGroup* FindGroup(std::string_view name);
  const SoundGroup* FindGroup(std::string_view name) const;
  int ChannelOf(SoundId id) const;
  int PickChannel(const SoundGroup& group) const;
  void ApplyVolume(const SoundGroup& group, int channel) const;
  void ApplyGroupVolumes(const SoundGroup& group) const;
  int TotalChannels() const;
  SoundId PlayStream(const std::string& key, const SoundGroup& group, const PlayOptions& options);
  void ApplyStreamVolume() const;
  void StopStream();
  bool StreamPlaying(SoundId id) const;

  bool open_ = false;
  std::vector<SoundGroup> groups_;
  std::vector<Channel> channels_;
  std::unique_ptr<SoundCache> cache_;
  std::unique_ptr<SoundDecoder> decoder_;
  std::vector<DecodedSound> decoded_;
  // Encoded bytes by key; what plays streams from them, so they stay while the system is open.
  std::unordered_map<std::string, std::string> streams_;
  struct Stream {
    SoundId id = 0;
    std::string group;
    float volume = 1.0f;
    _Mix_Music* music = nullptr;
  };
  Stream stream_;
  SoundId nextId_ = 1;
  std::uint64_t playCount_ = 0;
};

}  // namespace eng
