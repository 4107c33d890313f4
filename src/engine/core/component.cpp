/*
 * Switches a component on and off, keeping its live state and the world's registration in step,
 * and reaches the world, its time and its routines through the node.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

Component::~Component() = default;

World& Component::GetWorld() const { return node_->GetWorld(); }

const Time& Component::GetTime() const { return node_->GetWorld().GetTime(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && node_ && node_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive node only the flag changes; Node::AwakeAndEnable reads it when the node
  // activates.
  if (!node_ || !node_->ActiveInHierarchy() || destroyed_) return;
  World& w = GetWorld();
  if (enabled && !live_) {
    // Set before the hook, so that a SetEnabled call made inside OnEnable sees the new state.
    live_ = true;
    w.RegisterLive(*this);
    OnEnable();
  } else if (!enabled && live_) {
    live_ = false;
    w.UnregisterLive(*this);
    OnDisable();
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  // Only the node's activity counts here: a disabled component can still start a routine.
  if (!node_ || !node_->ActiveInHierarchy()) {
    Log::Warning("Routine not started: node '{}' is inactive", node_ ? node_->Name() : std::string("?"));
    return 0;
  }
  return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { GetWorld().Routines().Stop(id); }

void Component::StopAllRoutines() { GetWorld().Routines().StopAll(*this); }

}  // namespace eng
