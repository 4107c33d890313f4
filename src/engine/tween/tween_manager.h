// The tweens of one world, in its Tweens slot. Of(world) makes the manager on first use and hooks it
// into the world's tween phase (after routines, before LateUpdate); it lives exactly as long as the world.
//
// Each frame every tween advances by the frame's game delta (0 while the time scale is 0) or, when
// SetUnscaled, by the real delta. A tween made before the tween phase advances in that same frame; one
// made during it (in a callback) starts in the next. Start values are read when a tween begins (after
// its delay, or when its sequence reaches it). Callbacks may start and kill tweens, their own included.
//
// A node tween holds its node weakly: once the node is destroyed the tween is dropped without
// completing and never touches it again. Getter/setter tweens are tied to an object with SetTarget.
//
// Ended tweens' states are kept for the next ones, so a steady stream of node tweens with small
// callbacks makes no heap allocation once the pool has grown to the peak count.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/world_system.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_track.h"

namespace eng {

class Node;
class World;

namespace detail {
class TweenState;
}  // namespace detail

template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, int> || std::same_as<T, Vec3> || std::same_as<T, Color>;

class TweenManager : public WorldSystem {
 public:
  static constexpr SystemSlot kSlot = SystemSlot::Tweens;
  static TweenManager& Of(World& world);
  ~TweenManager() override;

  // Node tweens: the target is the node. A null node logs an error and gives an empty handle.
  Tween Move(Node* node, const Vec3& end, float duration);
  Tween LocalMove(Node* node, const Vec3& end, float duration);
  Tween Scale(Node* node, const Vec3& end, float duration);
  Tween Rotate(Node* node, const Quat& end, float duration);
  Tween LocalRotate(Node* node, const Quat& end, float duration);
  // Arcs `jumps` times, each `power` above the straight line, and lands on `end` at the end.
  Tween Jump(Node* node, const Vec3& end, float power, int jumps, float duration);
  Tween LocalJump(Node* node, const Vec3& end, float power, int jumps, float duration);

  // Any float, int (rounded), Vec3 or Color property. The type comes from `end`.
  template <TweenValue T>
  Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter, T end,
           float duration);

  Sequence CreateSequence();

  // Every running top-level tween and sequence with this target; returns how many were stopped. With
  // `complete` each jumps to its end and runs its OnComplete.
  int Kill(const void* target, bool complete = false);
  bool IsTweening(const void* target) const;
  // Top-level tweens and sequences still running.
  size_t ActiveCount() const;

 private:
  explicit TweenManager(World& world);
  void Update();
  Tween Add(detail::AnyTrack track, float duration, const void* target);
  std::shared_ptr<detail::TweenState> Take();
  void Compact();

  World* world_;
  std::vector<std::shared_ptr<detail::TweenState>> active_;
  std::vector<std::shared_ptr<detail::TweenState>> dead_;  // reset after compaction, outside the list
  std::vector<std::shared_ptr<detail::TweenState>> free_;  // reset states for the next tweens
};

extern template Tween TweenManager::To<float>(std::function<float()>, std::function<void(float)>, float, float);
extern template Tween TweenManager::To<int>(std::function<int()>, std::function<void(int)>, int, float);
extern template Tween TweenManager::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
extern template Tween TweenManager::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

}  // namespace eng
