/*
 * Advances one clip at a time and writes its pose straight to the nodes. SetTrigger, Play and
 * OnEnable start a clip through BeginClip, which finds the nodes once and poses them at time zero;
 * Update then adds the frame's time and samples, wraps or ends the clip. Sample pairs tracks with
 * targets_ by index, so both must come from the same clip.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"

namespace eng {
namespace {

// The two keys around `time` and the fraction between them; the track has at least one key.
struct KeySpan {
  const AnimKey* a;
  const AnimKey* b;
  float t;
};

KeySpan SpanAt(const std::vector<AnimKey>& keys, float time) {
  // Times at or beyond either end return early, so the search below has a key on both sides.
  if (time <= keys.front().time) return {&keys.front(), &keys.front(), 0.0f};
  if (time >= keys.back().time) return {&keys.back(), &keys.back(), 0.0f};
  // Finds the first key later than `time`. With keys at 0, 1 and 3 and time 1.5 it is the one at
  // 3, so a is at 1 and t is 0.5 / 2 = 0.25.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
  const AnimKey& b = *next;
  const AnimKey& a = *(next - 1);
  const float span = b.time - a.time;
  return {&a, &b, span > 0.0f ? (time - a.time) / span : 1.0f};
}

}  // namespace

float AnimClip::Length() const {
  float length = 0.0f;
  for (const AnimTrack& track : tracks) {
    if (!track.keys.empty()) length = std::max(length, track.keys.back().time);
  }
  return length;
}

const AnimClip* Animator::FindClip(std::string_view name) const {
  for (const AnimClip& clip : clips) {
    if (clip.name == name) return &clip;
  }
  return nullptr;
}

void Animator::SetTrigger(std::string_view trigger) {
  for (const AnimTrigger& t : triggers) {
    if (t.name != trigger) continue;
    const AnimClip* clip = FindClip(t.clip);
    if (!clip) {
      Log::Warning("Animator on '{}': trigger '{}' names the clip '{}', which it does not have.", GetNode().Path(),
                   trigger, t.clip);
      return;
    }
    // Plays once even if the clip's own loop flag is set; only Play heeds that flag.
    BeginClip(*clip, true);
    return;
  }
  Log::Warning("Animator on '{}' has no trigger '{}'.", GetNode().Path(), trigger);
}

void Animator::Play(std::string_view name) {
  const AnimClip* clip = FindClip(name);
  if (!clip) {
    Log::Warning("Animator on '{}' has no clip '{}'.", GetNode().Path(), name);
    return;
  }
  BeginClip(*clip, !clip->loop);
}

void Animator::OnEnable() {
  current_.clear();
  currentIndex_ = -1;
  targets_.clear();
  if (idleClip.empty()) return;
  if (const AnimClip* idle = FindClip(idleClip)) {
    BeginClip(*idle, false);
  } else {
    Log::Warning("Animator on '{}' has no idle clip '{}'.", GetNode().Path(), idleClip);
  }
}

void Animator::BeginClip(const AnimClip& clip, bool once) {
  current_ = clip.name;
  // Works only for an element of `clips` itself; a copy would give a meaningless index.
  currentIndex_ = static_cast<int>(&clip - clips.data());
  once_ = once;
  time_ = 0.0f;
  targets_.clear();
  targets_.reserve(clip.tracks.size());
  for (const AnimTrack& track : clip.tracks) {
    Node* node = (track.path.empty() || track.path == ".") ? &GetNode() : GetNode().Find(track.path);
    if (!node) Log::Warning("Animator on '{}', clip '{}': no node '{}'.", GetNode().Path(), clip.name, track.path);
    // A missing node is stored too, which keeps targets_ in step with the tracks.
    targets_.emplace_back(node);
  }
  Sample(0.0f);
}

const AnimClip* Animator::Current() const {
  if (currentIndex_ < 0 || currentIndex_ >= static_cast<int>(clips.size())) return nullptr;
  return &clips[currentIndex_];
}

void Animator::Update() {
  const AnimClip* clip = Current();
  if (!clip) return;
  time_ += GetTime().DeltaTime();
  const float length = clip->Length();
  if (time_ < length) {
    Sample(time_);
    return;
  }
  if (!once_) {
    // Keeps the overshoot: at 2.5 s in a clip of 2 s it goes on from 0.5 s. A length of zero would
    // make fmod answer NaN.
    time_ = length > 0.0f ? std::fmod(time_, length) : 0.0f;
    Sample(time_);
    return;
  }
  // The once-clip ends on its last pose; the idle clip then goes on with the time left over.
  Sample(length);
  // Taken before BeginClip sets time_ back to zero. A clip of 0.5 s that has reached 0.6 s leaves
  // 0.1 s for the idle clip.
  const float over = time_ - length;
  const AnimClip* idle = idleClip.empty() ? nullptr : FindClip(idleClip);
  if (!idle) {
    currentIndex_ = -1;
    current_.clear();
    targets_.clear();
    time_ = 0.0f;
    return;
  }
  BeginClip(*idle, false);
  const float idleLength = idle->Length();
  time_ = idleLength > 0.0f ? std::fmod(over, idleLength) : 0.0f;
  Sample(time_);
}

void Animator::Sample(float time) {
  const AnimClip* clip = Current();
  if (!clip) return;
  for (size_t i = 0; i < clip->tracks.size() && i < targets_.size(); ++i) {
    const AnimTrack& track = clip->tracks[i];
    Node* node = targets_[i].Get();
    if (!node || track.keys.empty()) continue;
    const KeySpan s = SpanAt(track.keys, time);
    switch (track.property) {
      case AnimProperty::LocalPosition:
        node->SetLocalPosition(glm::mix(s.a->value, s.b->value, s.t));
        break;
      case AnimProperty::LocalScale:
        node->SetLocalScale(glm::mix(s.a->value, s.b->value, s.t));
        break;
      case AnimProperty::LocalRotation:
        // The angles become quaternions before they are blended, so the turn takes the short arc:
        // keys of 0 and 360 degrees give no turn at all.
        node->SetLocalRotation(glm::slerp(Euler(s.a->value), Euler(s.b->value), s.t));
        break;
    }
  }
}

}  // namespace eng
