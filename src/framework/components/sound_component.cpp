/*
 * Builds the sound manager on demand and drives it. Manager() links it to the bus, the resource
 * reads and an audio system, then creates the configured groups. Start, playing and group lookup
 * go through Manager() and so may create it; the update and the shutdown use manager_ directly and
 * do nothing before it exists.
 */
#include "framework/components/sound_component.h"

#include "engine/platform/app_host.h"
#include "framework/base/game_entry.h"
#include "framework/components/service_links.h"

namespace fw {

void SoundComponent::Start() { Manager(); }

void SoundComponent::SetAudioSystem(eng::AudioSystem* audio) {
  audio_ = audio;
  audioGiven_ = true;
  if (manager_) manager_->SetAudioSystem(audio_);
}

SoundManager* SoundComponent::Manager() {
  // A failed lookup is remembered, so later calls return null without searching or logging again.
  if (manager_ || missingLinks_) return manager_.get();
  ServiceLinks links;
  if (!FindServiceLinks("Sound", links)) {
    missingLinks_ = true;
    return nullptr;
  }
  manager_ = std::make_unique<SoundManager>(*links.events, *links.resources);
  // The flag is tested, not audio_, so a null given on purpose is not replaced by the host's
  // device.
  if (!audioGiven_) {
    eng::AppHost* host = GameEntry::Context().host;
    audio_ = host ? &host->GetAudio() : nullptr;
  }
  manager_->SetAudioSystem(audio_);
  for (const SoundGroupSetting& s : groupSettings_) {
    if (!manager_->AddSoundGroup(s.name, s.agentCount, s.streamed)) continue;
    SoundGroup* group = manager_->GetSoundGroup(s.name);
    group->SetMute(s.mute);
    group->SetVolume(s.volume);
  }
  return manager_.get();
}

SoundGroup* SoundComponent::GetSoundGroup(std::string_view name) {
  SoundManager* m = Manager();
  return m ? m->GetSoundGroup(name) : nullptr;
}

int SoundComponent::PlaySound(std::string soundAssetName, std::string soundGroupName, int priority,
                              const PlaySoundParams& params, const void* userData) {
  SoundManager* m = Manager();
  return m ? m->PlaySound(std::move(soundAssetName), std::move(soundGroupName), priority, params, userData) : 0;
}

void SoundComponent::OnFrameworkUpdate(float, float) {
  if (manager_) manager_->Update();
}

void SoundComponent::OnFrameworkShutdown() {
  if (!manager_) return;
  manager_->StopAllLoadingSounds();
  manager_->StopAllLoadedSounds();
}

}  // namespace fw
