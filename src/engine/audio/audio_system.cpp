/*
 * Gives each group its own run of mixer channels and remembers which play id each channel holds.
 * Play sends a key stored by StreamSound to the mixer's one music stream and takes any other from
 * the chunk cache, which is filled from files, from memory or by the decoding thread. Channel
 * plays and the stream draw ids from one counter, so an id matches at most one of them. The cache
 * and channel table are used only while open_ is true; groups outlive Close.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/sound_cache.h"
#include "engine/audio/sound_decoder.h"
#include "engine/core/log.h"

namespace eng {
namespace {

// SDL_mixer is one mixer per process.
bool gMixerTaken = false;

}  // namespace

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() { Close(); }

// A repeated call keeps the running device and ignores the new options. A failure undoes the steps
// before it and leaves this system closed, so Open can be tried again.
bool AudioSystem::Open(const AudioOptions& options) {
  if (open_) return true;
  if (gMixerTaken) {
    Log::Error("Audio is off: another audio system has the mixer");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error("Audio is off: the audio device can not start: {}", SDL_GetError());
    return false;
  }
  const int formats = Mix_Init(MIX_INIT_OGG);
  if ((formats & MIX_INIT_OGG) == 0) Log::Info("OGG sound files are not available: {}", Mix_GetError());
  if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, options.outputChannels, options.bufferSamples) != 0) {
    Log::Error("Audio is off: the audio device can not open: {}", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  gMixerTaken = true;
  open_ = true;
  cache_ = std::make_unique<SoundCache>();
  // Groups added before Open get their channels here. The table and the mixer need the same count,
  // because one index serves both.
  channels_.assign(static_cast<size_t>(TotalChannels()), Channel{});
  Mix_AllocateChannels(TotalChannels());
  return true;
}

// The order matters: music is freed before the bytes it reads, and channels are halted before the
// cache frees their chunks. Groups and nextId_ are kept, so a later Open does not hand out old ids
// again.
void AudioSystem::Close() {
  if (!open_) return;
  StopStream();
  streams_.clear();
  Mix_HaltChannel(-1);
  // Its thread decodes into the open device's format: it stops before the device closes.
  decoder_.reset();
  decoded_.clear();
  cache_.reset();
  channels_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
  gMixerTaken = false;
}

int AudioSystem::TotalChannels() const {
  int total = 0;
  for (const auto& g : groups_) total += g.channelCount;
  return total;
}

bool AudioSystem::AddGroup(const std::string& name, int channels) {
  if (name.empty() || channels < 0) {
    Log::Error("Sound group '{}' not added: it needs a name and a channel count of 0 or more", name);
    return false;
  }
  if (FindGroup(name)) {
    Log::Error("Sound group '{}' already exists", name);
    return false;
  }
  SoundGroup group;
  group.name = name;
  // Taken before the push, so the new group starts right after the last one: after groups of 8 and
  // 2 channels, the next starts at 10. Groups are only appended, so existing ranges do not move.
  group.firstChannel = TotalChannels();
  group.channelCount = channels;
  groups_.push_back(group);
  if (open_) {
    channels_.resize(static_cast<size_t>(TotalChannels()));
    Mix_AllocateChannels(TotalChannels());
  }
  return true;
}

SoundGroup* AudioSystem::FindGroup(std::string_view name) {
  auto it = std::find_if(groups_.begin(), groups_.end(), [&](const SoundGroup& g) { return g.name == name; });
  return it == groups_.end() ? nullptr : &*it;
}

const SoundGroup* AudioSystem::FindGroup(std::string_view name) const {
  return const_cast<AudioSystem*>(this)->FindGroup(name);
}

bool AudioSystem::SetGroupVolume(std::string_view name, float volume) {
  SoundGroup* g = FindGroup(name);
  if (!g) return false;
  // NaN would pass through clamp and has no meaningful rounding to a mixer volume, so any value
  // that is not finite becomes 0, positive infinity included.
  g->volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  ApplyGroupVolumes(*g);
  return true;
}

float AudioSystem::GroupVolume(std::string_view name) const {
  const SoundGroup* g = FindGroup(name);
  return g ? g->volume : 0.0f;
}

bool AudioSystem::SetGroupMute(std::string_view name, bool muted) {
  SoundGroup* g = FindGroup(name);
  if (!g) return false;
  g->muted = muted;
  ApplyGroupVolumes(*g);
  return true;
}

bool AudioSystem::GroupMute(std::string_view name) const {
  const SoundGroup* g = FindGroup(name);
  return g && g->muted;
}

bool AudioSystem::Preload(const std::string& path) { return open_ && cache_->Get(path) != nullptr; }

bool AudioSystem::HasSound(const std::string& key) const {
  return open_ && (cache_->Contains(key) || streams_.contains(key));
}

bool AudioSystem::StreamSound(const std::string& key, std::string bytes) {
  if (!open_) {
    Log::Error("Sound '{}' not loaded: the audio is off", key);
    return false;
  }
  // try_emplace leaves a present entry alone, which matters while the mixer is streaming from that
  // string.
  streams_.try_emplace(key, std::move(bytes));
  return true;
}

SoundId AudioSystem::PlayStream(const std::string& key, const SoundGroup& group, const PlayOptions& options) {
  StopStream();
  const std::string& bytes = streams_.at(key);
  // The source reads these bytes in place during playback; they stay put because the map does not
  // move its elements when it grows. The 1 passed to Mix_LoadMUS_RW hands the source over to be
  // closed.
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Music* music = source ? Mix_LoadMUS_RW(source, 1) : nullptr;
  if (!music) {
    Log::Error("Sound '{}' not played: {}", key, Mix_GetError());
    return 0;
  }
  stream_.music = music;
  stream_.group = group.name;
  stream_.volume = std::isfinite(options.volume) ? std::clamp(options.volume, 0.0f, 1.0f) : 0.0f;
  // Needs the music and group set above, and runs before the play starts so that a muted group is
  // silent from the first sample.
  ApplyStreamVolume();
  // The mixer counts plays, not repeats: 1 is once.
  if (Mix_PlayMusic(music, options.loop ? -1 : 1) != 0) {
    Log::Error("Sound '{}' not played: {}", key, Mix_GetError());
    StopStream();
    return 0;
  }
  stream_.id = nextId_++;
  return stream_.id;
}

void AudioSystem::ApplyStreamVolume() const {
  const SoundGroup* g = FindGroup(stream_.group);
  if (!open_ || !stream_.music || !g) return;
  const float v = g->muted ? 0.0f : g->volume * stream_.volume;
  Mix_VolumeMusic(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void AudioSystem::StopStream() {
  if (!stream_.music) return;
  Mix_HaltMusic();
  Mix_FreeMusic(stream_.music);
  // This also empties the group name. AddGroup refuses empty names, so an idle stream matches no
  // group in ApplyGroupVolumes, StopGroup or PlayingCount.
  stream_ = Stream{};
}

bool AudioSystem::StreamPlaying(SoundId id) const {
  return open_ && id > 0 && id == stream_.id && Mix_PlayingMusic() != 0;
}

bool AudioSystem::LoadSound(const std::string& key, std::string_view bytes) {
  if (!open_) {
    Log::Error("Sound '{}' not loaded: the audio is off", key);
    return false;
  }
  return cache_->Put(key, bytes.data(), bytes.size());
}

bool AudioSystem::DecodeSound(const std::string& key, std::string bytes) {
  if (!open_) {
    Log::Error("Sound '{}' not loaded: the audio is off", key);
    return false;
  }
  if (cache_->Contains(key) || IsDecoding(key)) return true;
  if (!decoder_) decoder_ = std::make_unique<SoundDecoder>();
  decoder_->Add(key, std::move(bytes));
  return true;
}

bool AudioSystem::IsDecoding(const std::string& key) const { return decoder_ && decoder_->Pending(key); }

// The returned list is a member that the next call or Close clears, so copy what must last longer.
const std::vector<AudioSystem::DecodedSound>& AudioSystem::CollectDecoded() {
  decoded_.clear();
  if (!decoder_) return decoded_;
  std::vector<SoundDecoder::Done> done;
  decoder_->TakeDone(done);
  for (SoundDecoder::Done& d : done) {
    if (d.chunk) {
      cache_->Adopt(d.key, d.chunk);
    } else {
      Log::Error("Can not decode sound '{}': {}", d.key, d.error);
    }
    // The key is moved last because Adopt and the log need it. The chunk is only compared with
    // null, since Adopt may have freed it as a duplicate.
    decoded_.push_back({std::move(d.key), d.chunk != nullptr});
  }
  return decoded_;
}

void AudioSystem::ApplyVolume(const SoundGroup& group, int channel) const {
  if (!open_) return;
  // Group volume 0.5 and sound volume 0.5 give 0.25, which is 32 on the mixer's scale of 0 to 128.
  // Mute overrides the product and leaves both stored volumes alone.
  const float v = group.muted ? 0.0f : group.volume * channels_[static_cast<size_t>(channel)].volume;
  Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void AudioSystem::ApplyGroupVolumes(const SoundGroup& group) const {
  for (int c = group.firstChannel; c < group.firstChannel + group.channelCount; ++c) ApplyVolume(group, c);
  if (stream_.group == group.name) ApplyStreamVolume();
}

// Takes the first idle channel, otherwise the one whose sound started longest ago: starts of 7, 5
// and 9 give the second channel. The group must have channels, which Play checks first.
int AudioSystem::PickChannel(const SoundGroup& group) const {
  int oldest = group.firstChannel;
  for (int c = group.firstChannel; c < group.firstChannel + group.channelCount; ++c) {
    if (!Mix_Playing(c)) return c;
    if (channels_[static_cast<size_t>(c)].started < channels_[static_cast<size_t>(oldest)].started) oldest = c;
  }
  return oldest;
}

SoundId AudioSystem::Play(const std::string& path, std::string_view groupName, const PlayOptions& options) {
  const SoundGroup* group = FindGroup(groupName);
  if (!group) {
    Log::Error("Sound '{}' not played: no sound group '{}'", path, groupName);
    return 0;
  }
  if (!open_) return 0;
  if (group->channelCount == 0) {
    Log::Error("Sound '{}' not played: sound group '{}' has no channels", path, groupName);
    return 0;
  }
  if (streams_.contains(path)) return PlayStream(path, *group, options);
  Mix_Chunk* chunk = cache_->Get(path);
  if (!chunk) return 0;
  const int channel = PickChannel(*group);
  // A replaced sound is halted first, or its remaining samples would be heard at the new volume.
  Mix_HaltChannel(channel);
  Channel& state = channels_[static_cast<size_t>(channel)];
  state.volume = std::isfinite(options.volume) ? std::clamp(options.volume, 0.0f, 1.0f) : 0.0f;
  // The volume is set before the sound starts, so a muted group never lets a sample through.
  ApplyVolume(*group, channel);
  if (Mix_PlayChannel(channel, chunk, options.loop ? -1 : 0) < 0) {
    Log::Error("Sound '{}' not played: {}", path, Mix_GetError());
    // The sound that held this channel was halted above, so its id must not stay here.
    state.id = 0;
    return 0;
  }
  state.id = nextId_++;
  state.started = ++playCount_;
  return state.id;
}

// The group is silenced even when the new track then fails to play.
SoundId AudioSystem::PlayMusic(const std::string& path, std::string_view group, float volume) {
  StopGroup(group);
  return Play(path, group, {.loop = true, .volume = volume});
}

// Channels without a sound can hold id 0, hence the early refusal. A sound that ended by itself
// leaves its id behind until the channel is reused, so IsPlaying also asks Mix_Playing.
int AudioSystem::ChannelOf(SoundId id) const {
  if (!open_ || id <= 0) return -1;
  for (size_t c = 0; c < channels_.size(); ++c) {
    if (channels_[c].id == id) return static_cast<int>(c);
  }
  return -1;
}

bool AudioSystem::IsPlaying(SoundId id) const {
  if (StreamPlaying(id)) return true;
  const int c = ChannelOf(id);
  return c >= 0 && Mix_Playing(c);
}

void AudioSystem::Stop(SoundId id) {
  if (open_ && id > 0 && id == stream_.id) StopStream();
  const int c = ChannelOf(id);
  if (c < 0) return;
  Mix_HaltChannel(c);
  channels_[static_cast<size_t>(c)].id = 0;
}

void AudioSystem::StopGroup(std::string_view name) {
  const SoundGroup* g = FindGroup(name);
  if (!g || !open_) return;
  if (stream_.group == g->name) StopStream();
  for (int c = g->firstChannel; c < g->firstChannel + g->channelCount; ++c) {
    Mix_HaltChannel(c);
    channels_[static_cast<size_t>(c)].id = 0;
  }
}

void AudioSystem::StopAll() {
  if (!open_) return;
  StopStream();
  Mix_HaltChannel(-1);
  for (auto& c : channels_) c.id = 0;
}

int AudioSystem::PlayingCount(std::string_view name) const {
  const SoundGroup* g = FindGroup(name);
  if (!g || !open_) return 0;
  // The stream uses no channel of the group, so it is counted apart.
  int count = stream_.group == g->name && StreamPlaying(stream_.id) ? 1 : 0;
  for (int c = g->firstChannel; c < g->firstChannel + g->channelCount; ++c) {
    if (channels_[static_cast<size_t>(c)].id != 0 && Mix_Playing(c)) ++count;
  }
  return count;
}

float AudioSystem::AppliedVolume(SoundId id) const {
  if (!IsPlaying(id)) return -1.0f;
  // A volume of -1 asks the mixer for its current value without changing it. The answer comes in
  // steps of 1/128: 0.3 is applied as 38 and read back as about 0.297.
  if (id == stream_.id) return static_cast<float>(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME;
  return static_cast<float>(Mix_Volume(ChannelOf(id), -1)) / MIX_MAX_VOLUME;
}

}  // namespace eng
