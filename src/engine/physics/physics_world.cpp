#include "engine/physics/physics_world.h"

#include "engine/core/world.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world_impl.h"

namespace eng {

PhysicsWorld& PhysicsWorld::Of(World& world) {
  return world.EnsureSystem<PhysicsWorld>([&world] {
    std::unique_ptr<PhysicsWorld> made(new PhysicsWorld(world));
    // The world keeps its systems until its hooks are gone, so the hook may hold the bare pointer.
    world.AddHook(Phase::FixedStep, [self = made.get()] { self->Step(); });
    return made;
  });
}

PhysicsWorld* PhysicsWorld::Find(const World& world) { return world.FindSystem<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}

PhysicsWorld::~PhysicsWorld() = default;

World& PhysicsWorld::GetWorld() const { return impl_->world; }

Vec3 PhysicsWorld::Gravity() const { return physics_detail::ToVec3(impl_->dynamics.getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  impl_->dynamics.setGravity(physics_detail::ToBt(gravity));
  for (auto& b : impl_->bodies) impl_->ApplyMaterial(*b);
}

const LayerCollisionMatrix& PhysicsWorld::CollisionMatrix() const { return impl_->matrix; }

void PhysicsWorld::SetCollisionMatrix(const LayerCollisionMatrix& matrix) {
  impl_->matrix = matrix;
  impl_->RefreshMatrix();
}

bool PhysicsWorld::LoadCollisionMatrix(std::string_view json) {
  LayerCollisionMatrix loaded;
  if (!loaded.LoadJson(json)) return false;
  SetCollisionMatrix(loaded);
  return true;
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

const PhysicsWorld::SyncCounts& PhysicsWorld::Counts() const { return impl_->counts; }

btDiscreteDynamicsWorld* PhysicsWorld::NativeWorld() { return &impl_->dynamics; }

void PhysicsWorld::Step() { impl_->Step(); }

PhysicsWorld::Impl::Impl(World& w)
    : world(w), dispatcher(&config), dynamics(&dispatcher, &broadphase, &solver, &config), placeholder(0.05f) {
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  dynamics.setGravity(btVector3(0.0f, -9.81f, 0.0f));
  // Objects we move keep their bounds up to date themselves; Bullet refreshes only the awake ones.
  dynamics.setForceUpdateAllAabbs(false);
  physics_detail::InstallPartFilter();
}

PhysicsWorld::Impl::~Impl() {
  // Normally empty by now (the world's nodes went first); whatever is left leaves Bullet before it goes.
  while (!sensors.empty()) Unregister(*sensors.back()->sensor);
  while (!colliders.empty()) Unregister(*colliders.back()->collider);
  while (!bodies.empty()) Unregister(*bodies.back()->rb);
}

}  // namespace eng
