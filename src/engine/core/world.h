// World: the nodes of a running game and its frame. One Step() is one frame, in this order:
//   input hooks; fixed steps (FixedUpdate, fixed-step hooks: physics and triggers) as many as game
//   time owes; Update; routines; tween hooks; LateUpdate; post-late-update hooks (camera rig);
//   layout hooks; render hooks (unless drawing is off); end-of-frame routines; deferred destroys.
// Step() takes the frame's real length, so a test drives it with a virtual clock.
// The world owns its systems in typed slots (world_system.h); the systems' accessors reach them.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world_system.h"

namespace eng {

// Layout runs just before Render, drawing or not: what a draw would settle first (the UI's layout)
// is settled there when no draw follows.
enum class Phase { Input, FixedStep, Tween, PostLateUpdate, Layout, Render };

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  RoutineScheduler& Routines() { return routines_; }
  Input& GetInput() { return input_; }
  const Input& GetInput() const { return input_; }
  // Every random draw of the game; a level play reseeds it (Random::StartPlay).
  Random& GetRandom() { return random_; }
  // Grows whenever the world transform of any node changes: a cheap "did anything move" for systems
  // that mirror transforms (physics queries).
  unsigned long TransformEpoch() const { return transformEpoch_; }
  // The watched nodes (Node::Watch) changed since the last take, each once, into `out` (its old content
  // is dropped; swapping keeps both lists' storage, so a steady frame allocates nothing). One system
  // takes them: the physics world.
  void TakeChangedNodes(std::vector<Node*>& out);
  Screen& GetScreen() { return screen_; }
  const Screen& GetScreen() const { return screen_; }

  // A new active node, a root when `parent` is null.
  Node* CreateNode(std::string name, Node* parent = nullptr);
  size_t RootCount() const { return roots_.size(); }
  Node* Root(size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
  // "Root/A/B" from the roots, inactive included.
  Node* FindNode(std::string_view path) const;
  Node* FindWithTag(std::string_view tag) const;  // first active node with the tag
  std::vector<Node*> FindNodesWithTag(std::string_view tag) const;
  template <typename T>
  T* FindComponent(bool includeInactive = false) const;

  // Deferred to the end of the frame; the object works until then.
  void Destroy(Node* node);
  void Destroy(Component* component);
  // At once: for tear-down and loaders that throw away a half-built tree.
  void DestroyImmediate(Node* node);

  // Hooks of the engine's own systems (physics, tweens, camera rig, renderer, input).
  using Hook = std::function<void()>;
  int AddHook(Phase phase, Hook hook);
  void RemoveHook(int token);

  void Step(float realDeltaSeconds);
  void RunFrames(int frames, float realDeltaSeconds);

  // With drawing off a frame runs everything but its render hooks: no picture is made, and what a
  // draw would have settled that game code reads back (the UI's layout, where screen-space canvases
  // sit) is settled by the UI's layout hook instead. For bots that play faster than anyone watches.
  bool Drawing() const { return drawing_; }
  void SetDrawing(bool drawing) { drawing_ = drawing; }

  // The system in slot T::kSlot; null until it is made.
  template <typename T>
  T* FindSystem() const {
    return static_cast<T*>(systems_[static_cast<std::size_t>(T::kSlot)].get());
  }
  // The system in slot T::kSlot, made by `make` (returning std::unique_ptr<T>) when the slot is empty.
  template <typename T, typename Make>
  T& EnsureSystem(Make&& make) {
    if (T* found = FindSystem<T>()) return *found;
    std::unique_ptr<T> made = make();
    return static_cast<T&>(FillSlot(T::kSlot, std::move(made)));
  }

 private:
  friend class Node;
  friend class Component;

  void RegisterLive(Component& c);
  void UnregisterLive(Component& c);
  void RunPendingStarts();
  template <typename F>
  void ForEachLive(int list, F&& call);
  void CompactLive(int list);
  void RunHooks(Phase phase);
  void ProcessDestroys();
  void DestroyNow(Node* node);
  void DestroyComponentNow(Component* c);
  std::unique_ptr<Node> Detach(Node* node);
  static void CallOnDestroy(Node& node);
  WorldSystem& FillSlot(SystemSlot slot, std::unique_ptr<WorldSystem> system);
  void NoteChanged(Node& node);
  void ForgetChanged(Node& node);

  Time time_;
  Input input_;
  Random random_;
  Screen screen_;
  unsigned long transformEpoch_ = 0;
  std::vector<Node*> changed_;  // null where a node left after it was put on
  bool drawing_ = true;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<Node>> roots_;
  // Live components by the per-frame hook their type has (FixedUpdate, Update, LateUpdate), in the order
  // they became live: a field of components without those hooks costs a frame nothing.
  std::vector<Component*> live_[3];
  bool liveHoles_[3] = {false, false, false};
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Node>> destroyNodes_;
  std::vector<Ref<Component>> destroyComponents_;
  struct HookEntry {
    int token;
    Phase phase;
    Hook hook;
  };
  // Boxed so that a hook may add or remove hooks (itself included) while it runs.
  std::vector<std::unique_ptr<HookEntry>> hooks_;
  int nextHookToken_ = 1;
  std::array<std::unique_ptr<WorldSystem>, static_cast<std::size_t>(SystemSlot::Count)> systems_;
};

template <typename T>
T* World::FindComponent(bool includeInactive) const {
  for (const auto& r : roots_) {
    if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

}  // namespace eng
