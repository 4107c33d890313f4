/*
 * Keeps a group's volume and mute as the lasting copy and pushes both to the audio device on each
 * change and on attaching, so settings made without a device take effect later.
 */
#include "framework/sound/sound_group.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace fw {

void SoundGroup::SetMute(bool mute) {
  mute_ = mute;
  Apply();
}

void SoundGroup::SetVolume(float volume) {
  // Clamping alone would let not-a-number through, so it is caught first; infinity fails the same
  // test and gives 0, not 1.
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  Apply();
}

void SoundGroup::Attach(eng::AudioSystem* audio) {
  audio_ = audio;
  if (!audio_) return;
  // The host's device outlives a framework restart, so the group may be there from the last run.
  if (!audio_->HasGroup(name_)) {
    audio_->AddGroup(name_, agentCount_);
  } else {
    for (const eng::SoundGroup& g : audio_->Groups()) {
      if (g.name == name_ && g.channelCount != agentCount_) {
        eng::Log::Warning("Sound group '{}' keeps its {} agents; the device can not change them to {}.", name_,
                          g.channelCount, agentCount_);
        // Taking over the device's count keeps AgentCount() true to what can sound.
        agentCount_ = g.channelCount;
      }
    }
  }
  Apply();
}

void SoundGroup::Apply() const {
  if (!audio_) return;
  audio_->SetGroupVolume(name_, volume_);
  audio_->SetGroupMute(name_, mute_);
}

}  // namespace fw
