/*
 * Makes tweens and sequences, steps them once per frame and recycles their states. The factory
 * calls wrap a track in a state from `free_`, or a new one when that is empty, and append it to
 * `active_`. Update() then advances the top-level states, and Compact() takes out the ended and
 * nested ones, passing them through `dead_` back to `free_`. Ending a tween only sets flags on its
 * state, so indices into `active_` hold good while callbacks run, and the list shrinks in
 * Compact() alone.
 */
#include "engine/tween/tween_manager.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/tween/tween_state.h"
#include "engine/tween/tween_track.h"

namespace eng {

TweenManager& TweenManager::Of(World& world) {
  return world.EnsureSystem<TweenManager>([&world] {
    // Plain `new`, because the constructor is private and std::make_unique could not reach it.
    std::unique_ptr<TweenManager> made(new TweenManager(world));
    // The world keeps its systems until its hooks are gone, so the hook may hold the bare pointer.
    world.AddHook(Phase::Tween, [self = made.get()] { self->Update(); });
    return made;
  });
}

TweenManager::TweenManager(World& world) : world_(&world) {}

TweenManager::~TweenManager() = default;

// States in `free_` have already been through Reset(), so Setup() and SetupSequence() need to fill
// in only what differs from a blank state.
std::shared_ptr<detail::TweenState> TweenManager::Take() {
  if (free_.empty()) return std::make_shared<detail::TweenState>();
  std::shared_ptr<detail::TweenState> state = std::move(free_.back());
  free_.pop_back();
  return state;
}

// Nothing is read from the animated object here; the track captures its start when the state
// begins. `target` serves only as an identity to compare in Kill() and IsTweening(). The
// generation goes into the handle so that it can be told from later uses of the same state.
Tween TweenManager::Add(detail::AnyTrack track, float duration, const void* target) {
  std::shared_ptr<detail::TweenState> state = Take();
  state->Setup(std::move(track), duration);
  state->target = target;
  active_.push_back(state);
  return Tween(state, state->generation);
}

namespace {
bool CheckNode(const Node* node, const char* what) {
  if (node) return true;
  Log::Error("Tween {}: the node is null", what);
  return false;
}
}  // namespace

Tween TweenManager::Move(Node* node, const Vec3& end, float duration) {
  if (!CheckNode(node, "Move")) return {};
  return Add(detail::NodeVectorTrack(*node, detail::NodeChannel::Position, end), duration, node);
}

Tween TweenManager::LocalMove(Node* node, const Vec3& end, float duration) {
  if (!CheckNode(node, "LocalMove")) return {};
  return Add(detail::NodeVectorTrack(*node, detail::NodeChannel::LocalPosition, end), duration, node);
}

Tween TweenManager::Scale(Node* node, const Vec3& end, float duration) {
  if (!CheckNode(node, "Scale")) return {};
  return Add(detail::NodeVectorTrack(*node, detail::NodeChannel::Scale, end), duration, node);
}

Tween TweenManager::Rotate(Node* node, const Quat& end, float duration) {
  if (!CheckNode(node, "Rotate")) return {};
  return Add(detail::NodeRotationTrack(*node, false, glm::normalize(end)), duration, node);
}

Tween TweenManager::LocalRotate(Node* node, const Quat& end, float duration) {
  if (!CheckNode(node, "LocalRotate")) return {};
  return Add(detail::NodeRotationTrack(*node, true, glm::normalize(end)), duration, node);
}

Tween TweenManager::Jump(Node* node, const Vec3& end, float power, int jumps, float duration) {
  if (!CheckNode(node, "Jump")) return {};
  return Add(detail::NodeJumpTrack(*node, false, end, power, jumps), duration, node);
}

Tween TweenManager::LocalJump(Node* node, const Vec3& end, float power, int jumps, float duration) {
  if (!CheckNode(node, "LocalJump")) return {};
  return Add(detail::NodeJumpTrack(*node, true, end, power, jumps), duration, node);
}

template <TweenValue T>
Tween TweenManager::To(std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  // Checked here because PropertyTrack calls both without testing them, and calling an empty
  // std::function throws.
  if (!getter || !setter) {
    Log::Error("Tween To: the getter or the setter is empty");
    return {};
  }
  return Add(detail::PropertyTrack<T>(std::move(getter), std::move(setter), end), duration, nullptr);
}

// These match the extern declarations in the header. A further property type needs a line in both
// places, a place in TweenValue and AnyTrack, and a LerpValue().
template Tween TweenManager::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween TweenManager::To<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween TweenManager::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween TweenManager::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Sequence TweenManager::CreateSequence() {
  std::shared_ptr<detail::TweenState> state = Take();
  // With no items the length is 0, so a sequence still empty and without delay at its first
  // Advance() finishes there.
  state->SetupSequence();
  active_.push_back(state);
  return Sequence(state, state->generation);
}

int TweenManager::Kill(const void* target, bool complete) {
  if (!target) return 0;
  int count = 0;
  // Completions may start tweens, which land past `n` and are left alone.
  const size_t n = active_.size();
  // The state is fetched by index each time round, since a completion may grow the vector.
  // Usable() is tested at each state's turn, so one that an earlier completion has ended is
  // neither stopped again nor counted.
  for (size_t i = 0; i < n; ++i) {
    detail::TweenState* s = active_[i].get();
    if (s->nested || !s->Usable() || s->target != target) continue;
    ++count;
    if (complete) {
      s->Complete();
    } else {
      s->killed = true;
    }
  }
  return count;
}

bool TweenManager::IsTweening(const void* target) const {
  if (!target) return false;
  for (const auto& s : active_) {
    if (!s->nested && s->Usable() && s->target == target) return true;
  }
  return false;
}

size_t TweenManager::ActiveCount() const {
  size_t count = 0;
  for (const auto& s : active_) {
    if (!s->nested && s->Usable()) ++count;
  }
  return count;
}

void TweenManager::Update() {
  const Time& time = world_->GetTime();
  const float gameDelta = time.DeltaTime();
  const float realDelta = time.UnscaledDeltaTime();
  // Tweens started by callbacks are appended past `n` and wait for the next frame. Appending may move
  // the list but never the states, and nothing leaves the list before Compact().
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::TweenState* s = active_[i].get();
    // A tween put into a sequence stays listed until the next Compact(). Its sequence drives it
    // through RenderNested(), so advancing it here too would run it twice.
    if (s->nested) continue;
    s->Advance(s->unscaled ? realDelta : gameDelta);
  }
  Compact();
}

// Survivors slide down in order: from live A, ended B, live C, B goes to `dead_`, C moves to slot
// 1 and the list is cut to 2. Resets wait until then, because they destroy callbacks that may
// append to `active_`.
void TweenManager::Compact() {
  size_t keep = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    if (active_[i]->nested || !active_[i]->Usable()) {
      dead_.push_back(std::move(active_[i]));
    } else {
      if (keep != i) active_[keep] = std::move(active_[i]);
      ++keep;
    }
  }
  active_.resize(keep);
  // By index: a reset sequence hands its tweens on to this list, and a callback's destructor may start
  // new tweens (from free_, never from here).
  for (size_t i = 0; i < dead_.size(); ++i) {
    // Moved into a local because Reset() appends to `dead_` and may reallocate it, which would
    // leave a reference dangling.
    std::shared_ptr<detail::TweenState> state = std::move(dead_[i]);
    // A tween still in a running sequence belongs to it; the sequence's own reset brings it back.
    if (state.use_count() > 1) continue;
    // The state joins `free_` only after its reset, so a tween started by a dying callback cannot
    // be given this half-cleared state.
    state->Reset(dead_);
    free_.push_back(std::move(state));
  }
  dead_.clear();
}

}  // namespace eng
