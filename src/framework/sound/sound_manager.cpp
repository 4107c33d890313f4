/*
 * Carries each play through three lists: loading_ while its file is read, decoding_ while the
 * device decodes it, playing_ once it sounds. PlaySound only queues the request; Update moves it
 * on and hands it to Start, which checks group and device again, makes room in the group and fires
 * the outcome. A request sits in one list at a time, so cancelling it means erasing it there, and
 * a read or decode that finishes later simply finds no match. Nothing advances unless Update is
 * called.
 */
#include "framework/sound/sound_manager.h"

#include <algorithm>
#include <iterator>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "framework/sound/play_sound_events.h"

namespace fw {

SoundManager::SoundManager(EventManager& events, ResourceManager& resources) : events_(events), reads_(resources) {}

// Calls into the attached device for sounds still listed, so that device must outlive the manager
// or be detached first with SetAudioSystem(nullptr).
SoundManager::~SoundManager() { StopAllLoadedSounds(); }

void SoundManager::SetAudioSystem(eng::AudioSystem* audio) {
  if (audio_ && audio_ != audio) {
    // Has to run before audio_ changes, because the sound ids in playing_ belong to the old
    // device.
    StopAllLoadedSounds();
    // Their decoding was asked of the old device; they start over as fresh plays.
    for (Request& r : decoding_) r.readSerial = reads_.Read(r.assetName, nullptr);
    // With a new read serial each, these requests are ordinary loading plays again and keep their
    // serial id and start time, so IsLoadingSound stays true for them.
    std::move(decoding_.begin(), decoding_.end(), std::back_inserter(loading_));
    decoding_.clear();
  }
  audio_ = audio;
  audioOffLogged_ = false;
  for (auto& g : groups_) g->Attach(audio_);
}

bool SoundManager::AddSoundGroup(std::string name, int agentCount, bool streamed) {
  if (name.empty() || agentCount < 0) {
    eng::Log::Error("Sound group '{}' needs a name and an agent count of 0 or more.", name);
    return false;
  }
  // Lookup returns the first match, so a second group of the same name could never be reached.
  if (GetSoundGroup(name)) {
    eng::Log::Error("Sound group '{}' is already exist.", name);
    return false;
  }
  // Groups are held by pointer, so a SoundGroup* handed out by GetSoundGroup stays valid when the
  // vector grows.
  groups_.push_back(std::make_unique<SoundGroup>(std::move(name), agentCount, streamed));
  groups_.back()->Attach(audio_);
  return true;
}

SoundGroup* SoundManager::GetSoundGroup(std::string_view name) const {
  for (const auto& g : groups_) {
    if (g->Name() == name) return g.get();
  }
  return nullptr;
}

// The serial id is taken before any check, so a play that fails at once still has an id that its
// failure event can be matched with. Without a device the file is still read, and the play fails
// in a later Update.
int SoundManager::PlaySound(std::string soundAssetName, std::string soundGroupName, int priority,
                            const PlaySoundParams& params, const void* userData) {
  Request r;
  r.serialId = nextSerial_++;
  r.assetName = std::move(soundAssetName);
  r.groupName = std::move(soundGroupName);
  r.priority = priority;
  r.params = params;
  r.userData = userData;
  r.started = std::chrono::steady_clock::now();
  if (!GetSoundGroup(r.groupName)) {
    Fail(r, "Sound group '" + r.groupName + "' is not exist.");
    return r.serialId;
  }
  const int serialId = r.serialId;
  // Another play of this file is already being decoded: join its wait instead of reading the file
  // again.
  if (audio_ && audio_->IsDecoding(r.assetName)) {
    decoding_.push_back(std::move(r));
    return serialId;
  }
  // For a sound the device already holds, readSerial stays 0, which the last pass of Update takes
  // as ready to start.
  if (!(audio_ && audio_->HasSound(r.assetName))) r.readSerial = reads_.Read(r.assetName, nullptr);
  loading_.push_back(std::move(r));
  return serialId;
}

bool SoundManager::IsLoadingSound(int serialId) const {
  const auto is = [&](const Request& r) { return r.serialId == serialId; };
  return std::any_of(loading_.begin(), loading_.end(), is) || std::any_of(decoding_.begin(), decoding_.end(), is);
}

bool SoundManager::IsPlayingSound(int serialId) const {
  auto it = std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.serialId == serialId; });
  return it != playing_.end() && audio_ && audio_->IsPlaying(it->soundId);
}

// A cancelled or stopped play fires no event here. For a sound that has already ended, the stale
// entry is removed but the answer is false.
bool SoundManager::StopSound(int serialId) {
  const auto is = [&](const Request& r) { return r.serialId == serialId; };
  if (std::erase_if(loading_, is) > 0 || std::erase_if(decoding_, is) > 0) return true;
  auto it = std::find_if(playing_.begin(), playing_.end(), [&](const Playing& p) { return p.serialId == serialId; });
  if (it == playing_.end()) return false;
  // Asked before Stop, since afterwards the sound would no longer count as playing.
  const bool sounding = audio_ && audio_->IsPlaying(it->soundId);
  if (audio_) audio_->Stop(it->soundId);
  playing_.erase(it);
  return sounding;
}

void SoundManager::StopAllLoadingSounds() {
  loading_.clear();
  decoding_.clear();
}

void SoundManager::StopAllLoadedSounds() {
  if (audio_) {
    for (const Playing& p : playing_) audio_->Stop(p.soundId);
  }
  playing_.clear();
}

// Works in three passes: finished reads, finished decodes, then requests that needed no read. A
// read result may start its play at once or pass it to decoding_, where it waits for
// CollectDecoded.
void SoundManager::Update() {
  // The reads completed since the last update, then the plays that needed none. A play stopped while
  // it was loading is no longer in the list, and its read's result is dropped here.
  for (AssetReadQueue::Result& result : reads_.TakeCompleted()) {
    auto it =
        std::find_if(loading_.begin(), loading_.end(), [&](const Request& r) { return r.readSerial == result.serial; });
    if (it == loading_.end()) continue;
    Request request = std::move(*it);
    loading_.erase(it);
    if (!result.success) {
      // For a failed read, data carries the error text instead of the file's bytes.
      Fail(request, std::move(result.data));
      continue;
    }
    if (!audio_ || !audio_->IsOpen()) {
      FailAudioOff(request);
      continue;
    }
    const SoundGroup* group = GetSoundGroup(request.groupName);
    // The sound may have become available while this read was under way, for example through an
    // earlier play of the same file; the bytes are then not needed.
    if (audio_->HasSound(request.assetName)) {
      Start(request);
    } else if (group && group->Streamed()) {
      audio_->StreamSound(request.assetName, std::move(result.data));
      Start(request);
    } else if (audio_->DecodeSound(request.assetName, std::move(result.data))) {
      decoding_.push_back(std::move(request));
    } else {
      Fail(request, "'" + request.assetName + "' can not be decoded.");
    }
  }
  if (audio_ && audio_->IsOpen()) {
    for (const eng::AudioSystem::DecodedSound& d : audio_->CollectDecoded()) {
      // One decoded file serves every request waiting for it: if three plays of the same asset
      // wait here, all three are started, or all three fail, in the order they were queued.
      for (auto it = decoding_.begin(); it != decoding_.end();) {
        if (it->assetName != d.key) {
          ++it;
          continue;
        }
        const Request request = std::move(*it);
        it = decoding_.erase(it);
        if (d.ok) {
          Start(request);
        } else {
          Fail(request, "'" + request.assetName + "' is no sound file.");
        }
      }
    }
  } else {
    // The device closed under them: their decoding went with it.
    std::vector<Request> orphans;
    orphans.swap(decoding_);
    for (const Request& r : orphans) FailAudioOff(r);
  }
  // Collected first and started after the scan, so Start does not run while loading_ is being
  // walked.
  std::vector<Request> ready;
  for (auto it = loading_.begin(); it != loading_.end();) {
    if (it->readSerial == 0) {
      ready.push_back(std::move(*it));
      it = loading_.erase(it);
    } else {
      ++it;
    }
  }
  for (const Request& r : ready) Start(r);
}

void SoundManager::DropEndedSounds() {
  std::erase_if(playing_, [&](const Playing& p) { return !audio_ || !audio_->IsPlaying(p.soundId); });
}

// Group and device are checked here again because both were last looked at when the play was
// queued, possibly several updates ago.
void SoundManager::Start(const Request& request) {
  SoundGroup* group = GetSoundGroup(request.groupName);
  if (!group) {
    Fail(request, "Sound group '" + request.groupName + "' is not exist.");
    return;
  }
  if (!audio_ || !audio_->IsOpen()) {
    FailAudioOff(request);
    return;
  }
  if (group->AgentCount() == 0) {
    Fail(request, "Sound group '" + request.groupName + "' has no sound agent.");
    return;
  }
  // Ended sounds leave playing_ only here or when stopped, so without this they would still take
  // up agents in the count below.
  DropEndedSounds();
  const auto inGroup = [&](const Playing& p) { return p.groupName == request.groupName; };
  if (std::count_if(playing_.begin(), playing_.end(), inGroup) >= group->AgentCount()) {
    auto victim = playing_.end();
    for (auto it = playing_.begin(); it != playing_.end(); ++it) {
      // The strict comparison keeps the first of equal priorities, and playing_ is in start order,
      // so that is the oldest. With two agents playing priorities 5 and 3, a new sound of 2 fails,
      // while one of 3 replaces the 3. A victim is always found, as the count is at least 1 here.
      if (inGroup(*it) && (victim == playing_.end() || it->priority < victim->priority)) victim = it;
    }
    if (victim->priority > request.priority) {
      Fail(request, "Sound group '" + request.groupName + "' is busy with sounds of higher priority.");
      return;
    }
    // The replaced sound gets no event; its owner can notice through IsPlayingSound.
    audio_->Stop(victim->soundId);
    playing_.erase(victim);
  }
  const int soundId = audio_->Play(request.assetName, request.groupName,
                                   {.loop = request.params.loop, .volume = request.params.volumeInSoundGroup});
  if (soundId == 0) {
    Fail(request, "Sound '" + request.assetName + "' can not be played.");
    return;
  }
  // Must append at the end, since the choice of the oldest victim relies on this order.
  playing_.push_back({request.serialId, soundId, request.groupName, request.priority});
  const float duration = std::chrono::duration<float>(std::chrono::steady_clock::now() - request.started).count();
  events_.Fire(this,
               PlaySoundSuccessEventArgs::Create(request.serialId, request.assetName, duration, request.userData));
}

// Goes straight to Fire, past the log line in Fail. The event is still sent for each play, and
// SetAudioSystem allows the warning again.
void SoundManager::FailAudioOff(const Request& request) {
  // Without a device every play fails the same way; once in the log is enough.
  if (!audioOffLogged_) eng::Log::Warning("Sounds are silent: the audio device is off.");
  audioOffLogged_ = true;
  Fire(request, "The audio device is off.");
}

void SoundManager::Fail(const Request& request, std::string error) {
  eng::Log::Warning("Play sound '{}' failure: {}", request.assetName, error);
  Fire(request, std::move(error));
}

void SoundManager::Fire(const Request& request, std::string error) {
  events_.Fire(this, PlaySoundFailureEventArgs::Create(request.serialId, request.assetName, request.groupName,
                                                       std::move(error), request.userData));
}

}  // namespace fw
