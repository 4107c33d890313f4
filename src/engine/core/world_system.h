// The systems a World owns: one slot per kind, filled on first use through the system's own accessor
// (PhysicsWorld::Of, TweenManager::Of, RenderSystem::Of, ...). The slots are ordered: a system may use
// the systems of earlier slots (its constructor may make them) but never those of later ones. The world
// destroys its nodes first, then the systems from the last slot to the first, so every system
// outlives the ones that may use it. Core knows the slots by position only; each module defines the
// system that sits in its slot.
#pragma once

#include <cstddef>

namespace eng {

enum class SystemSlot : std::size_t {
  Physics,
  Tweens,
  CustomDrawables,
  Render,
  UiRender,
  CameraRig,
  PointerEvents,
  Joysticks,
  UiFocus,
  Count
};

class WorldSystem {
 public:
  WorldSystem() = default;
  virtual ~WorldSystem() = default;
  WorldSystem(const WorldSystem&) = delete;
  WorldSystem& operator=(const WorldSystem&) = delete;
};

}  // namespace eng
