// Colliders, bodies and sensors joining and leaving the physics world.
#include <algorithm>

#include "engine/core/node.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world_impl.h"

namespace eng {

using physics_detail::Access;
using physics_detail::BodyProxy;
using physics_detail::ColliderProxy;
using physics_detail::SensorProxy;

namespace {
// Removes the proxy at `slot` (and its watch) from its list by moving the last one there.
template <typename P>
void RemoveAt(std::vector<std::unique_ptr<P>>& list, size_t slot) {
  // With four entries, removing slot 1 moves the entry at 3 into 1 and sets its `slot` to 1. The
  // order of the list is not kept, so a slot number may be held only through the proxy.
  if (slot + 1 != list.size()) {
    list[slot] = std::move(list.back());
    list[slot]->slot = slot;
  }
  list.pop_back();
}

template <typename P>
void RemoveAt(std::vector<std::unique_ptr<P>>& list, std::vector<physics_detail::Watch>& watches, size_t slot) {
  // The watches run parallel to the proxies, so the same swap must be made in both lists or a
  // proxy's slot would lead to another one's watch.
  watches[slot] = watches.back();
  watches.pop_back();
  RemoveAt(list, slot);
}
}  // namespace

void PhysicsWorld::Impl::Register(Collider& c) {
  // A collider that already has a proxy is left alone, so registering twice is harmless.
  if (Access::Proxy(c)) return;
  auto p = std::make_unique<ColliderProxy>();
  p->collider = &c;
  p->world = this;
  p->matrix = &matrix;
  p->slot = colliders.size();
  // The watch has to be in place before MarkDirty below, which looks it up by the proxy's slot.
  colliderWatch.push_back({&c.GetNode(), 0, -1, false});
  p->info.kind = physics_detail::ObjectInfo::Kind::Collider;
  p->info.collider = p.get();
  Access::SetProxy(c, p.get());
  // Taken before the move, which empties `p`. The proxy itself stays at its address, so the
  // pointers handed out above remain good.
  ColliderProxy& added = *p;
  colliders.push_back(std::move(p));
  WatchNode(c.GetNode(), nullptr, &added);
  // Nothing enters Bullet yet: the next Sync finds the owner, builds the shape and attaches it.
  MarkDirty(added);
}

void PhysicsWorld::Impl::Unregister(Collider& c) {
  ColliderProxy* p = Access::Proxy(c);
  if (!p) return;
  tracker.Forget(&c);
  // Read before Detach, which clears the body and the placement.
  const bool part = p->IsPart();
  Detach(*p);
  // A body's shape may still point at a part's shape until the body is rebuilt.
  if (part && p->shape) retired.push_back(std::move(p->shape));
  // The dirty list holds raw pointers, so the proxy must leave it before RemoveAt destroys it.
  if (colliderWatch[p->slot].dirty) std::erase(dirtyColliders, p);
  UnwatchNode(c.GetNode(), nullptr, p);
  Access::SetProxy(c, nullptr);
  RemoveAt(colliders, colliderWatch, p->slot);
}

void PhysicsWorld::Impl::Register(RigidBody& rb) {
  if (Access::Proxy(rb)) return;
  auto p = std::make_unique<BodyProxy>();
  p->rb = &rb;
  p->world = this;
  p->slot = bodies.size();
  bodyWatch.push_back({&rb.GetNode(), 0, -1, false});
  p->info.kind = physics_detail::ObjectInfo::Kind::Body;
  p->info.body = p.get();
  // Starts massless with the placeholder shape and no motion state. Mass comes from ApplyKind,
  // while the real shape and the entry into the Bullet world come from FinishBody.
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &placeholder, btVector3(0, 0, 0));
  p->body = std::make_unique<btRigidBody>(info);
  p->body->setUserPointer(&p->info);
  p->body->setSleepingThresholds(0.1f, 0.1f);
  BodyProxy& b = *p;
  Access::SetProxy(rb, p.get());
  bodies.push_back(std::move(p));
  WatchNode(rb.GetNode(), &b, nullptr);
  MarkDirty(b);
  ApplyKind(b);
  ApplyMaterial(b);
  // Must follow ApplyKind, which zeroes the velocities. The stored value is what Unregister saved,
  // so a simulated body that leaves and returns goes on at its old linear speed.
  if (!rb.IsKinematic()) b.body->setLinearVelocity(physics_detail::ToBt(Access::StoredVelocity(rb)));
  // Colliders at and below the node may now belong to this body.
  MarkSubtreeDirty(rb.GetNode());
}

void PhysicsWorld::Impl::Unregister(RigidBody& rb) {
  BodyProxy* p = Access::Proxy(rb);
  if (!p) return;
  // Saved before the Bullet body is destroyed, for the next Register to restore.
  Access::StoredVelocity(rb) = rb.IsKinematic() ? Vec3(0.0f) : physics_detail::ToVec3(p->body->getLinearVelocity());
  if (p->inWorld) dynamics.removeRigidBody(p->body.get());
  // Its colliders find their new owner (another body above, or none) at the next sync.
  for (ColliderProxy* c : p->attached) {
    // If no other body is found, the new owner is null and equals the null set below, so
    // SyncCollider would see no change. Clearing `placed` is what makes it attach the former part
    // as an object of its own. A trigger already has one and can keep it.
    if (c->IsPart()) c->placed = false;
    c->body = nullptr;
    c->info.body = nullptr;
    MarkDirty(*c);
  }
  // Each of these work lists holds raw pointers to the proxy, and the next Sync or write-back
  // would follow them.
  if (p->queued) std::erase(dirtyBodies, p);
  if (p->pendingRotation) std::erase(turning, p);
  if (bodyWatch[p->slot].dirty) std::erase(dirtyPoses, p);
  if (p->compound) retired.push_back(std::move(p->compound));
  UnwatchNode(rb.GetNode(), p, nullptr);
  Access::SetProxy(rb, nullptr);
  RemoveAt(bodies, bodyWatch, p->slot);
}

void PhysicsWorld::Impl::Register(TriggerSensor& s) {
  if (Access::Proxy(s)) return;
  auto p = std::make_unique<SensorProxy>();
  p->sensor = &s;
  p->world = this;
  p->slot = sensors.size();
  Access::SetProxy(s, p.get());
  sensors.push_back(std::move(p));
}

void PhysicsWorld::Impl::Unregister(TriggerSensor& s) {
  SensorProxy* p = Access::Proxy(s);
  if (!p) return;
  Access::ForgetDetections(s);
  Access::SetProxy(s, nullptr);
  // Sensors have no watch list, hence the overload that takes only the proxies.
  RemoveAt(sensors, p->slot);
}

void PhysicsWorld::Impl::WatchNode(Node& node, BodyProxy* body, ColliderProxy* collider) {
  // Called once per registered proxy, not once per node; UnwatchNode makes the matching call.
  node.Watch();
  physics_detail::NodeProxies& entry = watched[&node];
  if (body) entry.body = body;
  if (collider) entry.colliders.push_back(collider);
}

void PhysicsWorld::Impl::UnwatchNode(Node& node, BodyProxy* body, ColliderProxy* collider) {
  node.Unwatch();
  auto it = watched.find(&node);
  if (it == watched.end()) return;
  // Cleared only if the entry still names this body, so another one recorded for the same node is
  // kept.
  if (body && it->second.body == body) it->second.body = nullptr;
  if (collider) std::erase(it->second.colliders, collider);
  // The map is keyed by node address, so an entry with nothing left in it must not outlive its
  // last proxy.
  if (!it->second.body && it->second.colliders.empty()) watched.erase(it);
}

void PhysicsWorld::Impl::MarkSubtreeDirty(Node& node) {
  for (Collider* c : node.GetComponentsInChildren<Collider>(true)) {
    if (ColliderProxy* p = Access::Proxy(*c)) MarkDirty(*p);
  }
}

// Walks from the node up to the root and returns the first body that has a proxy. Bodies that are
// not registered are passed over, so a collider can belong to one farther up.
BodyProxy* PhysicsWorld::Impl::ResolveBody(const Node& node) const {
  for (const Node* n = &node; n; n = n->Parent()) {
    for (size_t i = 0; i < n->ComponentCount(); ++i) {
      if (auto* rb = dynamic_cast<RigidBody*>(n->ComponentAt(i))) {
        if (BodyProxy* p = Access::Proxy(*rb)) return p;
      }
    }
  }
  return nullptr;
}

void PhysicsWorld::Impl::RefreshMatrix() {
  for (auto& c : colliders) MarkDirty(*c);
  for (auto& b : bodies) {
    // Body masks are unions over the parts, which FinishBody works out again at the next Sync.
    b->rebuild = true;
    QueueBody(*b);
  }
  for (auto& c : colliders) {
    if (!c->object) continue;
    // SyncCollider renews this mask only when the layer changes, so a changed matrix has to be
    // applied here. The proxy refresh then makes Bullet look for the object's pairs afresh.
    c->info.collidesWith = matrix.CollisionMask(c->layer);
    dynamics.refreshBroadphaseProxy(c->object.get());
    dynamics.updateSingleAabb(c->object.get());
  }
}

}  // namespace eng
