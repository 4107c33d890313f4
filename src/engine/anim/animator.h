// Animator: plays named clips of keyframed local position, rotation and scale on the nodes below its own
// node (found by path, "" or "." for its own node). One clip plays at a time, on game time, so it waits
// while the game is paused. The idle clip loops from the first frame after each enabling; a trigger
// plays its clip once from the start and then returns to the idle clip.
//
//   animator->SetTrigger("Fire");   // the "Fire" clip once, then "Idle" again
//
// Values between two keys are linear (rotations spherical); before the first key a track holds the
// first value, after the last key the last one. A track whose node is missing is skipped (logged once
// per clip start), so a partly wrong clip still plays the rest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

enum class AnimProperty { LocalPosition, LocalRotation, LocalScale };

struct AnimKey {
  float time = 0.0f;
  // A position or scale as is; a rotation as Euler angles in degrees.
  Vec3 value{0.0f};
};

struct AnimTrack {
  std::string path;
  AnimProperty property = AnimProperty::LocalPosition;
  // In ascending time.
  std::vector<AnimKey> keys;
};

struct AnimClip {
  std::string name;
  bool loop = false;
  std::vector<AnimTrack> tracks;
  // Seconds: the time of the latest key of any track.
  float Length() const;
};

struct AnimTrigger {
  std::string name;
  std::string clip;
};

class Animator : public Component {
 public:
  std::vector<AnimClip> clips;
  // Played whenever no triggered clip plays; may be empty (the nodes then keep their last pose).
  std::string idleClip;
  std::vector<AnimTrigger> triggers;

  const AnimClip* FindClip(std::string_view name) const;

  // Plays the trigger's clip once from its start, then the idle clip. An unknown trigger is logged
  // and changes nothing.
  void SetTrigger(std::string_view trigger);
  // Plays `clip` from its start: looping if the clip loops, else once and then the idle clip. An
  // unknown clip is logged and changes nothing.
  void Play(std::string_view clip);

  // The clip playing now (empty when none) and the seconds into it.
  const std::string& CurrentClip() const { return current_; }
  float ClipTime() const { return time_; }

  void OnEnable() override;
  void Update() override;

 private:
  void BeginClip(const AnimClip& clip, bool once);
  // Poses the nodes at `time` seconds into the current clip.
  void Sample(float time);
  const AnimClip* Current() const;

  std::string current_;
  int currentIndex_ = -1;
  bool once_ = false;
  float time_ = 0.0f;
  // The node of each track of the current clip, looked up when the clip starts.
  std::vector<Ref<Node>> targets_;
};

}  // namespace eng
