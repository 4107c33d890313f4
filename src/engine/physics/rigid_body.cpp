/*
 * Keeps the body's settings in members and, while it has a proxy, hands them on to Bullet through
 * the physics world. With a proxy, velocity comes from the Bullet body; without one, the stored
 * velocity and the node's pose answer instead. A change of kind, centre of mass or rotation marks
 * the body dirty for the next sync, while mass, drag, gravity and constraints are applied at once.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>

#include "engine/core/node.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world_impl.h"

namespace eng {

using physics_detail::ToBt;
using physics_detail::ToQuat;
using physics_detail::ToVec3;

RigidBody::~RigidBody() {
  if (proxy_) proxy_->world->Unregister(*this);
}

void RigidBody::SetIsKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  velocity_ = Vec3(0.0f);
  if (!proxy_) return;
  PhysicsWorld::Impl& im = *proxy_->world;
  // A kinematic body follows its node from wherever the node is now.
  if (proxy_->pendingRotation) {
    // The turning list and pendingRotation are cleared together, since MoveRotation queues a
    // kinematic body only when no rotation is pending.
    std::erase(im.turning, proxy_);
    proxy_->pendingRotation.reset();
  }
  proxy_->fresh = true;
  im.MarkDirty(*proxy_);
  im.ApplyKind(*proxy_);
  im.ApplyMaterial(*proxy_);
}

void RigidBody::SetMass(float mass) {
  // Bullet takes a mass of zero to mean a static body, so the floor keeps this one movable.
  mass_ = std::max(mass, 1e-4f);
  if (proxy_) {
    PhysicsWorld::Impl& im = *proxy_->world;
    im.ApplyMass(*proxy_);
    im.ApplyMaterial(*proxy_);
  }
}

void RigidBody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  if (proxy_) proxy_->world->ApplyMaterial(*proxy_);
}

void RigidBody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  if (proxy_) proxy_->world->ApplyMaterial(*proxy_);
}

void RigidBody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (proxy_) {
    proxy_->world->ApplyMaterial(*proxy_);
    // Bullet does not integrate a sleeping body, so one at rest would otherwise stay put after
    // gravity is turned on.
    proxy_->body->activate(true);
  }
}

void RigidBody::SetConstraints(std::uint8_t constraints) {
  // Drops all but the three rotation bits: 10 (binary 1010) becomes 2, which freezes Y.
  constraints_ = constraints & kFreezeRotation;
  if (proxy_) proxy_->world->ApplyMaterial(*proxy_);
}

void RigidBody::SetCenterOfMass(const Vec3& local) {
  centerOfMass_ = local;
  if (!proxy_) return;
  // The body's frame moves inside the node: re-place the body (no motion) and its parts.
  proxy_->fresh = true;
  proxy_->world->MarkDirty(*proxy_);
  for (physics_detail::ColliderProxy* c : proxy_->attached) proxy_->world->MarkDirty(*c);
}

Vec3 RigidBody::Velocity() const {
  if (!proxy_) return velocity_;
  return ToVec3(proxy_->body->getLinearVelocity());
}

void RigidBody::SetVelocity(const Vec3& velocity) {
  if (kinematic_) return;
  if (!proxy_) {
    velocity_ = velocity;
    return;
  }
  proxy_->body->setLinearVelocity(ToBt(velocity));
  proxy_->body->activate(true);
}

void RigidBody::AddVelocityChange(const Vec3& delta) {
  if (kinematic_) return;
  if (!proxy_) {
    velocity_ += delta;
    return;
  }
  proxy_->body->setLinearVelocity(proxy_->body->getLinearVelocity() + ToBt(delta));
  proxy_->body->activate(true);
}

Vec3 RigidBody::Position() const {
  if (!proxy_ || proxy_->fresh || !proxy_->inWorld) return GetNode().Position();
  const btTransform& t = proxy_->body->getWorldTransform();
  // Bullet's origin is the centre of mass, so the scaled, rotated offset is taken off: unrotated
  // at scale 1, offset (0, 1, 0) and origin (0, 5, 0) give (0, 4, 0).
  return ToVec3(t.getOrigin()) - ToQuat(t.getRotation()) * (proxy_->scale * centerOfMass_);
}

Quat RigidBody::Rotation() const {
  if (proxy_ && proxy_->pendingRotation) return *proxy_->pendingRotation;
  if (!proxy_ || proxy_->fresh || !proxy_->inWorld) return GetNode().Rotation();
  return ToQuat(proxy_->body->getWorldTransform().getRotation());
}

void RigidBody::MoveRotation(const Quat& rotation) {
  const Quat q = glm::normalize(rotation);
  if (proxy_) {
    // A second call while a rotation is pending only replaces the target, so the body is queued
    // once.
    if (kinematic_ && !proxy_->pendingRotation) proxy_->world->turning.push_back(proxy_);
    proxy_->pendingRotation = q;
    proxy_->world->MarkDirty(*proxy_);
  } else {
    GetNode().SetRotation(q);
  }
}

void RigidBody::OnEnable() { PhysicsWorld::Of(GetWorld()).impl_->Register(*this); }

void RigidBody::OnDisable() {
  if (proxy_) proxy_->world->Unregister(*this);
}

}  // namespace eng
