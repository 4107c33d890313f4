// The camera rig of one world (its CameraRig slot): its virtual cameras, its brains and the impulses
// shaking them. Of(world) makes it on first use and hooks it into the world's post-late-update phase, after every Update,
// tween and LateUpdate has moved the targets; it lives exactly as long as the world. Each frame it
// moves every enabled virtual camera (body, then aim) and then lets each brain copy the live one.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/world_system.h"
#include "engine/rig/impulse.h"

namespace eng {

class CameraBrain;
class VirtualCamera;
class World;

class RigSystem : public WorldSystem {
 public:
  static constexpr SystemSlot kSlot = SystemSlot::CameraRig;
  static RigSystem& Of(World& world);

  // The enabled virtual camera of the highest priority; among equals, the one enabled last.
  VirtualCamera* LiveCamera() const;

  void AddImpulse(const Impulse& impulse);
  // The summed offset of every impulse still ringing at game time `time`.
  Vec3 ImpulseOffset(float time) const;
  size_t ImpulseCount() const { return impulses_.size(); }

 private:
  friend class VirtualCamera;
  friend class CameraBrain;

  explicit RigSystem(World& world);
  // Returns the camera's activation stamp.
  long Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);
  void Add(CameraBrain& brain);
  void Remove(CameraBrain& brain);
  void Update();

  World* world_;
  std::vector<VirtualCamera*> cameras_;  // enabled ones; each leaves in its OnDisable
  std::vector<CameraBrain*> brains_;
  std::vector<Impulse> impulses_;
  long nextStamp_ = 1;
};

}  // namespace eng
