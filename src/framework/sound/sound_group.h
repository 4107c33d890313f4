// A named sound group of the sound manager ("Sound", "Music", "Vibrate"): how many sounds it plays at
// once (its agents), one volume and one mute switch for all of them. The settings apply to the audio
// device at once when there is one; a group without agents only keeps its switches.
#pragma once

#include <string>

namespace eng {
class AudioSystem;
}

namespace fw {

class SoundGroup {
 public:
  SoundGroup(std::string name, int agentCount, bool streamed = false)
      : name_(std::move(name)), agentCount_(agentCount), streamed_(streamed) {}

  const std::string& Name() const { return name_; }
  int AgentCount() const { return agentCount_; }
  // Its sounds stream, decoded as they play, instead of being decoded whole (music).
  bool Streamed() const { return streamed_; }

  bool Mute() const { return mute_; }
  void SetMute(bool mute);
  // Clamped to 0..1 (not-a-number is 0): read it back to learn what the group took.
  float Volume() const { return volume_; }
  void SetVolume(float volume);

  // The device the switches go to; null keeps them here only.
  void Attach(eng::AudioSystem* audio);

 private:
  void Apply() const;

  std::string name_;
  int agentCount_;
  bool streamed_;
  bool mute_ = false;
  float volume_ = 1.0f;
  eng::AudioSystem* audio_ = nullptr;
};

}  // namespace fw
