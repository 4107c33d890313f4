// The state behind a tween handle: a single-value tween (a track) or a sequence of timed items.
// The manager owns top-level states; a sequence owns the tweens put into it. Handles hold weak
// pointers and a generation: a finished or killed tween's state goes back to the manager's pool with
// its generation moved on, so every later call on an old handle is a no-op.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_callback.h"
#include "engine/tween/tween_track.h"

namespace eng::detail {

class TweenState;

struct SequenceItem {
  float position = 0.0f;
  std::shared_ptr<TweenState> tween;  // null for a callback or an interval
  TweenCallback callback;             // empty for a tween or an interval
  float interval = 0.0f;
  bool done = false;  // reached its end in the current loop
};

class TweenState {
 public:
  // A tween of one track.
  void Setup(AnyTrack track, float duration);
  // An empty sequence.
  void SetupSequence();
  // Back to nothing for its next use, under a new generation; the tweens of a sequence are handed to
  // `released` (the manager reuses those no one else holds).
  void Reset(std::vector<std::shared_ptr<TweenState>>& released);

  bool IsSequence() const { return std::holds_alternative<std::monostate>(track_); }
  // Neither finished nor killed.
  bool Usable() const { return !killed && !finished; }
  // One loop, without the delay; a sequence's grows as items are added.
  float Duration() const;
  // Delay plus every loop; what a tween takes up inside a sequence (infinite loops count once).
  float Span() const;

  // A top-level frame: consumes the delay, begins, renders, loops, completes.
  void Advance(float dt);
  // Jumps to the end and completes (OnUpdate, then OnComplete); a no-op once finished or killed.
  void Complete();

  // Inside a sequence: shows the tween `local` seconds after its item position. False when a target
  // is gone, which kills the whole sequence.
  bool RenderNested(float local);

  // Sequences.
  void AddItem(float position, SequenceItem item);
  float LastItemPosition() const { return lastPosition_; }

  // A linked object that is deleted kills the tween quietly.
  void Link(const Object* object) { link_ = object ? object->LifeToken() : nullptr; }
  bool LinkAlive() const { return !link_ || link_->alive; }

  const void* target = nullptr;
  Ease ease = kDefaultEase;
  int loops = 1;  // -1: forever
  float delay = 0.0f;
  bool unscaled = false;
  TweenCallback onComplete;
  TweenCallback onUpdate;
  uint32_t generation = 0;

  bool started = false;
  bool killed = false;
  bool finished = false;
  bool nested = false;  // owned by a sequence

 private:
  bool Begin();
  // Shows position `t` of the current loop.
  bool Render(float t);
  bool RenderSequence(float t);
  void Rewind();
  void Finish();
  void FireUpdate();

  AnyTrack track_;
  float duration_ = 0.0f;
  float delayLeft_ = -1.0f;  // negative until the first Advance copies `delay`
  float position_ = 0.0f;
  int completedLoops_ = 0;
  std::vector<SequenceItem> items_;  // sorted by position, stable
  float lastPosition_ = 0.0f;
  std::shared_ptr<Life> link_;
};

}  // namespace eng::detail
