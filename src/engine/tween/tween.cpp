/*
 * Carries out calls on tween handles through the state they share, and assembles sequences. Lock()
 * finds that state and yields null once it is gone or reused, so calls on stale handles have no
 * effect on a later tween. Additions to a sequence also pass Editable(), and tweens, intervals and
 * callbacks all end up as a SequenceItem given to AddItem.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/tween/tween_state.h"

namespace eng {

std::shared_ptr<detail::TweenState> TweenHandle::Lock() const {
  auto s = state_.lock();
  // A handle of generation 4 must not steer a state that has since been reused as generation 5.
  if (s && s->generation != generation_) return nullptr;
  return s;
}

bool TweenHandle::IsActive() const {
  auto s = Lock();
  return s && s->Usable();
}

void TweenHandle::Kill(bool complete) {
  auto s = Lock();
  if (!s || !s->Usable()) return;
  // A tween inside a sequence has no end of its own to jump to: the sequence drives it.
  if (complete && !s->nested) {
    s->Complete();
  } else {
    // Only marks the state; nothing is freed here and OnComplete is not run.
    s->killed = true;
  }
}

float TweenHandle::Duration() const {
  auto s = Lock();
  return (s && s->Usable()) ? s->Duration() : 0.0f;
}

void TweenHandle::DoSetEase(Ease ease) {
  if (auto s = Lock()) s->ease = ease;
}

void TweenHandle::DoSetLoops(int loops) {
  // Every negative count is stored as -1, so -3 also loops forever.
  if (auto s = Lock()) s->loops = loops < 0 ? -1 : loops;
}

void TweenHandle::DoSetDelay(float seconds) {
  if (auto s = Lock()) s->delay = std::max(0.0f, seconds);
}

void TweenHandle::DoSetUnscaled(bool unscaled) {
  if (auto s = Lock()) s->unscaled = unscaled;
}

void TweenHandle::DoSetTarget(const void* key, const Object* link) {
  if (auto s = Lock()) {
    s->target = key;
    s->Link(link);
  }
}

void TweenHandle::DoOnComplete(detail::TweenCallback callback) {
  if (auto s = Lock()) s->onComplete = std::move(callback);
}

void TweenHandle::DoOnUpdate(detail::TweenCallback callback) {
  if (auto s = Lock()) s->onUpdate = std::move(callback);
}

detail::TweenState* Sequence::Editable() const {
  auto s = Lock();
  if (!s || !s->Usable()) {
    Log::Warning("Sequence: adding to a sequence that has ended");
    return nullptr;
  }
  if (s->started) {
    Log::Warning("Sequence: items can only be added before the sequence starts");
    return nullptr;
  }
  return s.get();  // the manager keeps it alive for the rest of this call
}

Sequence& Sequence::Append(const Tween& tween) {
  AddTween(Place::End, 0.0f, tween);
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  AddTween(Place::WithLast, 0.0f, tween);
  return *this;
}

Sequence& Sequence::Insert(float position, const Tween& tween) {
  AddTween(Place::At, position, tween);
  return *this;
}

void Sequence::AddTween(Place place, float position, const Tween& tween) {
  detail::TweenState* seq = Editable();
  if (!seq) return;
  // The checks come before any change to the child, so a refused tween keeps its own settings.
  std::shared_ptr<detail::TweenState> child = tween.Lock();
  if (!child || !child->Usable()) {
    Log::Warning("Sequence: the tween to add has already ended");
    return;
  }
  if (child->started || child->nested) {
    Log::Warning("Sequence: the tween to add is already playing or belongs to a sequence");
    return;
  }
  if (child->loops < 0) {
    Log::Warning("Sequence: a tween that loops forever plays once inside a sequence");
    child->loops = 1;
  }
  // From here on other sequences refuse this tween, and Kill(true) merely stops it.
  child->nested = true;
  // Appending plain tweens of 1 s and 2 s puts them at 0 and 1; a Join after that also lands at 1.
  // Insert keeps the position it was given.
  if (place == Place::End) position = seq->Duration();
  if (place == Place::WithLast) position = seq->LastItemPosition();
  detail::SequenceItem item;
  item.tween = std::move(child);
  seq->AddItem(position, std::move(item));
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (detail::TweenState* seq = Editable()) {
    detail::SequenceItem item;
    // A negative interval counts as 0, so it cannot pull later items back.
    item.interval = std::max(0.0f, seconds);
    seq->AddItem(seq->Duration(), std::move(item));
  }
  return *this;
}

void Sequence::AddCallback(detail::TweenCallback callback) {
  // An empty callback is dropped before Editable(), so it logs no warning even on an ended
  // sequence.
  if (!callback) return;
  if (detail::TweenState* seq = Editable()) {
    detail::SequenceItem item;
    item.callback = std::move(callback);
    seq->AddItem(seq->Duration(), std::move(item));
  }
}

}  // namespace eng
