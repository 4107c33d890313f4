/*
 * Keeps the enabled cameras, the brains and the impulses of a world and updates them in its
 * post-late-update phase. Cameras and brains register through Add and leave through Remove; the
 * lists hold bare pointers, so each must be removed before it is destroyed. LiveCamera compares
 * priorities afresh on each call, so a changed priority needs no re-registration.
 */
#include "engine/rig/rig_system.h"

#include <algorithm>
#include <memory>

#include "engine/core/world.h"
#include "engine/rig/camera_brain.h"
#include "engine/rig/virtual_camera.h"

namespace eng {

RigSystem& RigSystem::Of(World& world) {
  return world.EnsureSystem<RigSystem>([&world] {
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<RigSystem> made(new RigSystem(world));
    // The world keeps its systems until its hooks are gone, so the hook may hold the bare pointer.
    world.AddHook(Phase::PostLateUpdate, [self = made.get()] { self->Update(); });
    return made;
  });
}

RigSystem::RigSystem(World& world) : world_(&world) {}

long RigSystem::Add(VirtualCamera& camera) {
  // A repeated add keeps a single entry, or the camera would be damped twice a frame, yet it still
  // gets a fresh stamp.
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
  return nextStamp_++;
}

void RigSystem::Remove(VirtualCamera& camera) { std::erase(cameras_, &camera); }

void RigSystem::Add(CameraBrain& brain) {
  if (std::find(brains_.begin(), brains_.end(), &brain) == brains_.end()) brains_.push_back(&brain);
}

void RigSystem::Remove(CameraBrain& brain) { std::erase(brains_, &brain); }

VirtualCamera* RigSystem::LiveCamera() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : cameras_) {
    // With priorities 10, 10, 5 and stamps 3, 7, 9 the camera stamped 7 wins; an empty list gives
    // null.
    if (!best || c->Priority() > best->Priority() ||
        (c->Priority() == best->Priority() && c->ActivationStamp() > best->ActivationStamp())) {
      best = c;
    }
  }
  return best;
}

void RigSystem::AddImpulse(const Impulse& impulse) { impulses_.push_back(impulse); }

Vec3 RigSystem::ImpulseOffset(float time) const {
  Vec3 sum(0.0f);
  for (const Impulse& i : impulses_) sum += i.OffsetAt(time);
  return sum;
}

void RigSystem::Update() {
  const Time& time = world_->GetTime();
  const float now = time.GameTime();
  std::erase_if(impulses_, [now](const Impulse& i) { return i.Over(now); });
  const float dt = time.DeltaTime();
  for (VirtualCamera* c : cameras_) c->UpdatePose(dt);
  for (CameraBrain* b : brains_) b->UpdateBrain(dt, now);
}

}  // namespace eng
