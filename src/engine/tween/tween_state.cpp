/*
 * Keeps the time of a tween or sequence and turns it into values on the track. Advance() uses up
 * the delay, begins the state, renders every loop end the frame has passed, then finishes or shows
 * what is left over. A sequence passes its eased time to its items through RenderNested(), so its
 * tweens keep no clock of their own. Setters and callbacks may end the state at any point, hence
 * the Usable() tests after rendering; a track that reports failure kills the state.
 */
#include "engine/tween/tween_state.h"

#include <algorithm>
#include <cmath>

namespace eng::detail {

namespace {

// Frame deltas are summed in float seconds; this keeps 20 frames of 0.02 s at a full 0.4 s tween.
constexpr float kTimeEpsilon = 1e-5f;

// Calls a callback that may replace or clear itself while it runs.
void CallGuarded(TweenCallback& slot) {
  if (!slot) return;
  // Run from a local, so that assigning a new callback to the slot does not destroy the one
  // running. The slot is empty meanwhile, so a nested call does nothing. Afterwards the old
  // callback returns only if no new one was set.
  TweenCallback call = std::move(slot);
  slot = nullptr;
  call();
  if (!slot) slot = std::move(call);
}

}  // namespace

void TweenState::Setup(AnyTrack track, float duration) {
  track_ = std::move(track);
  duration_ = std::max(0.0f, duration);
  ease = kDefaultEase;
}

void TweenState::SetupSequence() {
  track_ = std::monostate{};
  duration_ = 0.0f;
  ease = Ease::Linear;
}

void TweenState::Reset(std::vector<std::shared_ptr<TweenState>>& released) {
  // Moved on before the callbacks below are destroyed, so their captures already find old handles
  // out of date.
  ++generation;
  target = nullptr;
  loops = 1;
  delay = 0.0f;
  unscaled = false;
  onComplete = nullptr;
  onUpdate = nullptr;
  started = killed = finished = nested = false;
  track_ = std::monostate{};
  duration_ = 0.0f;
  delayLeft_ = -1.0f;
  position_ = 0.0f;
  completedLoops_ = 0;
  for (SequenceItem& item : items_) {
    if (item.tween) released.push_back(std::move(item.tween));
  }
  // clear() keeps the capacity for the state's next sequence.
  items_.clear();
  lastPosition_ = 0.0f;
  link_.reset();
}

// The latest end counts, not the last item's: a 3 s tween at 0 and a 1 s tween at 1 give 3.
float TweenState::Duration() const {
  if (!IsSequence()) return duration_;
  float d = 0.0f;
  for (const SequenceItem& it : items_) {
    float end = it.position + (it.tween ? it.tween->Span() : it.interval);
    d = std::max(d, end);
  }
  return d;
}

float TweenState::Span() const { return delay + Duration() * static_cast<float>(std::max(1, loops)); }

void TweenState::AddItem(float position, SequenceItem item) {
  item.position = std::max(0.0f, position);
  // The new item goes after those at the same position, so ties run in the order added.
  // RenderSequence() relies on this sorting to stop early.
  auto at = std::upper_bound(items_.begin(), items_.end(), item.position,
                             [](float p, const SequenceItem& other) { return p < other.position; });
  lastPosition_ = item.position;
  items_.insert(at, std::move(item));
}

bool TweenState::Begin() { return CaptureTrack(track_); }

void TweenState::Advance(float dt) {
  if (!Usable()) return;
  if (!LinkAlive()) {
    killed = true;
    return;
  }
  if (delayLeft_ < 0.0f) delayLeft_ = std::max(0.0f, delay);
  if (delayLeft_ > 0.0f) {
    // The frame that ends the delay passes its remainder on: with 0.1 s left and a 0.2 s frame,
    // the tween starts 0.1 s in.
    if (dt + kTimeEpsilon < delayLeft_) {
      delayLeft_ -= dt;
      return;
    }
    dt = std::max(0.0f, dt - delayLeft_);
    delayLeft_ = 0.0f;
  }
  if (!started) {
    started = true;
    if (!Begin()) {
      killed = true;
      return;
    }
  }

  const float d = Duration();
  if (d <= kTimeEpsilon) {
    // Nothing to spread over time: every loop ends at once, and an endless one shows its end each frame.
    if (!Render(0.0f)) killed = true;
    if (!Usable()) return;
    if (loops < 0) {
      FireUpdate();
    } else {
      Finish();
    }
    return;
  }

  position_ += dt;
  // A long frame may pass several loop ends, each rendered so that no item is skipped. With d = 1
  // and position 2.5, two ends are shown, then 0.5 of the third loop. The zero-length case above
  // must return first, or an endless tween would never leave this loop.
  while (position_ + kTimeEpsilon >= d) {
    if (!Render(d)) {
      killed = true;
      return;
    }
    if (!Usable()) return;
    ++completedLoops_;
    if (loops >= 0 && completedLoops_ >= std::max(1, loops)) {
      Finish();
      return;
    }
    // The tolerance can let a loop end slightly early, which would leave a negative position.
    position_ = std::max(0.0f, position_ - d);
    Rewind();
    if (!Usable()) return;
  }
  if (!Render(position_)) {
    killed = true;
    return;
  }
  if (!Usable()) return;
  FireUpdate();
}

void TweenState::Complete() {
  if (!Usable()) return;
  if (!started) {
    started = true;
    if (!Begin()) {
      killed = true;
      return;
    }
  }
  if (!Render(Duration())) {
    killed = true;
    return;
  }
  if (!Usable()) return;
  Finish();
}

bool TweenState::Render(float t) {
  if (IsSequence()) return RenderSequence(t);
  // The end is an exact 1 whatever the curve returns, and a zero duration is never divided by.
  const float e = (duration_ <= 0.0f || t + kTimeEpsilon >= duration_) ? 1.0f : EaseValue(ease, t / duration_);
  return ApplyTrack(track_, e);
}

bool TweenState::RenderSequence(float t) {
  const float d = Duration();
  // The ease bends the sequence's clock: with d = 4 and a curve giving 0.5 at a quarter, t = 1
  // shows the items at 2.
  const float et = (d <= 0.0f || t + kTimeEpsilon >= d) ? d : d * EaseValue(ease, t / d);
  for (SequenceItem& it : items_) {
    if (it.done) continue;
    if (et + kTimeEpsilon < it.position) break;
    if (it.tween) {
      TweenState& child = *it.tween;
      if (child.killed) {
        it.done = true;
        continue;
      }
      const float span = child.Span();
      const bool reached = et + kTimeEpsilon >= it.position + span;
      if (!child.RenderNested(reached ? span : std::max(0.0f, et - it.position))) return false;
      if (!Usable()) return true;
      if (reached) {
        it.done = true;
        CallGuarded(child.onComplete);
        if (!Usable()) return true;
      }
    } else if (it.callback) {
      // Marked before the call, so a callback that completes this sequence is not run a second
      // time.
      it.done = true;
      it.callback();
      if (!Usable()) return true;
    } else if (et + kTimeEpsilon >= it.position + it.interval) {
      it.done = true;
    }
  }
  return true;
}

bool TweenState::RenderNested(float local) {
  if (killed || local + kTimeEpsilon < delay) return true;
  if (!started) {
    started = true;
    if (!CaptureTrack(track_)) return false;
  }
  float e = 1.0f;
  if (duration_ > 0.0f && local + kTimeEpsilon < Span()) {
    const float within = std::max(0.0f, local - delay);
    // Folds the time into one loop: duration 2, delay 0.5 and local 3 give 2.5 within, so 0.5 into
    // the second loop.
    const float frac = within - std::floor(within / duration_) * duration_;
    e = EaseValue(ease, frac / duration_);
  }
  if (!ApplyTrack(track_, e)) return false;
  FireUpdate();
  return true;
}

void TweenState::Rewind() {
  if (!IsSequence()) return;
  // Backwards, so a property animated by several items ends on the first one's start.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    it->done = false;
    if (it->tween && it->tween->started && !it->tween->killed && !ApplyTrack(it->tween->track_, 0.0f)) {
      killed = true;
      return;
    }
  }
}

void TweenState::Finish() {
  // Set before the callbacks, so a Complete() from inside them does nothing.
  finished = true;
  FireUpdate();
  if (killed) return;
  CallGuarded(onComplete);
}

void TweenState::FireUpdate() { CallGuarded(onUpdate); }

}  // namespace eng::detail
