/*
 * Ties a collider to its physics proxy: enabling registers it, disabling or destroying it
 * unregisters it, and changes in between mark the proxy dirty. While there is no proxy, a change
 * just stays in the fields.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics_world_impl.h"

namespace eng {

Collider::~Collider() {
  if (proxy_) proxy_->world->Unregister(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

RigidBody* Collider::AttachedRigidbody() const {
  // The proxy's stored body counts only while the proxy is clean; otherwise the parents are
  // walked, nearest node first, skipping disabled bodies.
  if (proxy_ && !proxy_->world->IsDirty(*proxy_)) return proxy_->body ? proxy_->body->rb : nullptr;
  for (const Node* n = &GetNode(); n; n = n->Parent()) {
    for (size_t i = 0; i < n->ComponentCount(); ++i) {
      auto* rb = dynamic_cast<RigidBody*>(n->ComponentAt(i));
      if (rb && rb->IsActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Of(GetWorld()).impl_->Register(*this); }

void Collider::OnDisable() {
  if (proxy_) proxy_->world->Unregister(*this);
}

void Collider::ShapeChanged() {
  if (proxy_) proxy_->world->MarkDirty(*proxy_);
}

}  // namespace eng
