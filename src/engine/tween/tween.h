// Handles to running tweens. A handle is a weak reference: once its tween has completed or been killed
// (or its world is gone) every call on it does nothing and IsActive() is false, so keeping one around
// is always safe. The manager reuses a finished tween's state for a later tween; the handle's
// generation tells the two apart. Options return the handle for chaining:
//
//   TweenManager::Of(world).LocalJump(frag, slot, 2.0f, 1, 0.5f).SetEase(Ease::InCubic).OnComplete(f);
//
// Set options before the tween's first frame. A tween put into a sequence is driven by the sequence:
// its delay, loops, ease and callbacks still apply, its own unscaled flag and target do not.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_callback.h"

namespace eng {

namespace detail {
class TweenState;
}

class TweenHandle {
 public:
  // Not yet completed nor killed.
  bool IsActive() const;
  // Stops the tween where it is; with `complete` it jumps to its end and runs OnComplete first
  // (a tween inside a sequence is only stopped: the sequence skips it from then on).
  void Kill(bool complete = false);
  // Seconds of one loop, without the delay; 0 for an ended tween.
  float Duration() const;

 protected:
  TweenHandle() = default;
  TweenHandle(std::weak_ptr<detail::TweenState> state, uint32_t generation)
      : state_(std::move(state)), generation_(generation) {}

  // The state while it still belongs to this handle's tween.
  std::shared_ptr<detail::TweenState> Lock() const;

  void DoSetEase(Ease ease);
  void DoSetLoops(int loops);
  void DoSetDelay(float seconds);
  void DoSetUnscaled(bool unscaled);
  void DoSetTarget(const void* key, const Object* link);
  void DoOnComplete(detail::TweenCallback callback);
  void DoOnUpdate(detail::TweenCallback callback);

  std::weak_ptr<detail::TweenState> state_;
  uint32_t generation_ = 0;

  friend class TweenManager;
  friend class Sequence;
};

template <typename Self>
class TweenOptions : public TweenHandle {
 public:
  Self& SetEase(Ease ease) {
    DoSetEase(ease);
    return Me();
  }
  // Plays `loops` times, each from the start again; -1 loops forever.
  Self& SetLoops(int loops) {
    DoSetLoops(loops);
    return Me();
  }
  Self& SetDelay(float seconds) {
    DoSetDelay(seconds);
    return Me();
  }
  // Runs on unscaled time, so it plays while the game is paused; game time is the default.
  Self& SetUnscaled(bool unscaled = true) {
    DoSetUnscaled(unscaled);
    return Me();
  }
  // The key that TweenManager::Kill and IsTweening find the tween by: pass them the same pointer.
  // Node tweens start with their node. When the target is an engine object (a node or component) the
  // tween also dies quietly once that object is deleted.
  template <typename T>
  Self& SetTarget(const T* target) {
    // The key is the pointer as given, so Kill(this) finds it even where Object is not the first base.
    if constexpr (std::is_base_of_v<Object, T>) {
      DoSetTarget(static_cast<const void*>(target), target);
    } else {
      DoSetTarget(static_cast<const void*>(target), nullptr);
    }
    return Me();
  }
  // After the last loop. Not called when the tween is killed without completing.
  template <typename F>
  Self& OnComplete(F&& callback) {
    DoOnComplete(detail::TweenCallback(std::forward<F>(callback)));
    return Me();
  }
  // After every frame that changed the value.
  template <typename F>
  Self& OnUpdate(F&& callback) {
    DoOnUpdate(detail::TweenCallback(std::forward<F>(callback)));
    return Me();
  }

 protected:
  using TweenHandle::TweenHandle;

 private:
  Self& Me() { return static_cast<Self&>(*this); }
};

class Tween : public TweenOptions<Tween> {
 public:
  Tween() = default;

 private:
  using TweenOptions<Tween>::TweenOptions;
  friend class TweenManager;
};

// A timeline of tweens, intervals and callbacks; positions are in seconds from its start. Items can be
// added only before its first frame, and a tween can belong to one sequence only. Loops replay it from
// the start, with every tween back at its start value. Its ease (Linear by default) bends the timeline.
class Sequence : public TweenOptions<Sequence> {
 public:
  Sequence() = default;

  // After everything added so far.
  Sequence& Append(const Tween& tween);
  // At the same time as the item added last.
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float position, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  template <typename F>
  Sequence& AppendCallback(F&& callback) {
    AddCallback(detail::TweenCallback(std::forward<F>(callback)));
    return *this;
  }

 private:
  using TweenOptions<Sequence>::TweenOptions;
  enum class Place { End, WithLast, At };
  void AddTween(Place place, float position, const Tween& tween);
  void AddCallback(detail::TweenCallback callback);
  detail::TweenState* Editable() const;
  friend class TweenManager;
};

}  // namespace eng
