// Component: behaviour attached to a node. The world calls the hooks in its frame order
// (see world.h); a component added to an inactive node waits for the node's activation to awake.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"

namespace eng {

class Node;
class World;
class Time;
class Collider;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  Node& GetNode() const { return *node_; }
  World& GetWorld() const;
  const Time& GetTime() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool Awoken() const { return awoken_; }

  // Routines run on this component end when its node becomes inactive or is destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  template <typename T>
  T* GetComponent() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // The trigger hooks a component's type overrides, so that the physics world calls only those and keeps
  // no overlap that nobody hears. Known where the type is (Make, Node::AddComponent<T>, the component
  // registry); a component made elsewhere counts as overriding all three.
  enum TriggerHook : std::uint8_t { kTriggerEnter = 1, kTriggerStay = 2, kTriggerExit = 4, kAllTriggerHooks = 7 };
  std::uint8_t TriggerHooks() const { return triggerHooks_; }
  template <typename T>
  static constexpr std::uint8_t TriggerHooksOf();
  // Likewise the per-frame hooks, so that the world walks only the components that have them.
  enum UpdateHook : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllUpdateHooks = 7 };
  std::uint8_t UpdateHooks() const { return updateHooks_; }
  template <typename T>
  static constexpr std::uint8_t UpdateHooksOf();
  // A new T that knows its trigger and update hooks.
  template <typename T, typename... Args>
  static std::unique_ptr<T> Make(Args&&... args);

 private:
  friend class Node;
  friend class World;

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool destroyed_ = false;
  int updateSlots_[3] = {-1, -1, -1};  // index in each of the world's hook lists, -1 when not in it
  std::uint8_t triggerHooks_ = kAllTriggerHooks;
  std::uint8_t updateHooks_ = kAllUpdateHooks;
};

namespace component_detail {
using TriggerHookFn = void (Component::*)(Collider&);
using UpdateHookFn = void (Component::*)();
}  // namespace component_detail

// A hook the type does not name itself (or names in a way that can not be taken, such as privately)
// counts as overridden unless its pointer is still Component's own.
#define ORE_COMPONENT_KEEPS_HOOK(Hook, Fn)                             \
  [] {                                                                 \
    if constexpr (requires { &T::Hook; }) {                            \
      return std::is_same_v<decltype(&T::Hook), component_detail::Fn>; \
    } else {                                                           \
      return false;                                                    \
    }                                                                  \
  }()

template <typename T>
constexpr std::uint8_t Component::TriggerHooksOf() {
  std::uint8_t hooks = 0;
  if (!ORE_COMPONENT_KEEPS_HOOK(OnTriggerEnter, TriggerHookFn)) hooks |= kTriggerEnter;
  if (!ORE_COMPONENT_KEEPS_HOOK(OnTriggerStay, TriggerHookFn)) hooks |= kTriggerStay;
  if (!ORE_COMPONENT_KEEPS_HOOK(OnTriggerExit, TriggerHookFn)) hooks |= kTriggerExit;
  return hooks;
}

template <typename T>
constexpr std::uint8_t Component::UpdateHooksOf() {
  std::uint8_t hooks = 0;
  if (!ORE_COMPONENT_KEEPS_HOOK(FixedUpdate, UpdateHookFn)) hooks |= kFixedUpdateHook;
  if (!ORE_COMPONENT_KEEPS_HOOK(Update, UpdateHookFn)) hooks |= kUpdateHook;
  if (!ORE_COMPONENT_KEEPS_HOOK(LateUpdate, UpdateHookFn)) hooks |= kLateUpdateHook;
  return hooks;
}

#undef ORE_COMPONENT_KEEPS_HOOK

template <typename T, typename... Args>
std::unique_ptr<T> Component::Make(Args&&... args) {
  auto made = std::make_unique<T>(std::forward<Args>(args)...);
  made->Component::triggerHooks_ = TriggerHooksOf<T>();
  made->Component::updateHooks_ = UpdateHooksOf<T>();
  return made;
}

}  // namespace eng

// Node completes the component's lookups; including either header gives both.
#include "engine/core/node.h"
