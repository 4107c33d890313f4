// The sound manager as a framework service, playing on the host's audio device. The scene lists the
// sound groups with their agents and starting switches. The manager is made on first use from the
// event and resource components; it is null (logged) when either is missing from the scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/base/framework_component.h"
#include "framework/sound/sound_manager.h"

namespace fw {

struct SoundGroupSetting {
  std::string name;
  int agentCount = 1;
  bool mute = false;
  float volume = 1.0f;
  bool streamed = false;
};

class SoundComponent final : public FrameworkComponent {
 public:
  void Start() override;
  int Priority() const override { return priority::kSound; }
  void OnFrameworkUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnFrameworkShutdown() override;

  // Read when the manager is made.
  const std::vector<SoundGroupSetting>& SoundGroups() const { return groupSettings_; }
  void SetSoundGroups(std::vector<SoundGroupSetting> groups) { groupSettings_ = std::move(groups); }

  // The host's device by default; a test or a tool may give another one (null: silent).
  void SetAudioSystem(eng::AudioSystem* audio);

  SoundManager* Manager();
  // Null when the manager or the group is missing.
  SoundGroup* GetSoundGroup(std::string_view name);
  // 0 when there is no manager.
  int PlaySound(std::string soundAssetName, std::string soundGroupName, int priority = 0,
                const PlaySoundParams& params = {}, const void* userData = nullptr);

 private:
  std::unique_ptr<SoundManager> manager_;
  std::vector<SoundGroupSetting> groupSettings_;
  eng::AudioSystem* audio_ = nullptr;
  bool audioGiven_ = false;
  bool missingLinks_ = false;
};

}  // namespace fw
