// One fixed step: sync, Bullet, write-back, trigger callbacks.
#include "engine/core/node.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world_impl.h"

namespace eng {

using physics_detail::BodyProxy;
using physics_detail::ColliderProxy;
using physics_detail::ObjectInfo;
using physics_detail::ToBt;
using physics_detail::ToQuat;
using physics_detail::ToVec3;

namespace {
ColliderProxy* PartOf(const ObjectInfo& info, int index) {
  if (info.kind == ObjectInfo::Kind::Collider) return info.collider;
  return info.body ? info.body->PartAt(index) : nullptr;
}

bool NodeListens(const Node& node) {
  for (size_t i = 0; i < node.ComponentCount(); ++i) {
    if (node.ComponentAt(i)->TriggerHooks() != 0) return true;
  }
  return false;
}

// Whether any component that a trigger callback of this collider would reach has a trigger hook.
bool Listens(const ColliderProxy& p) {
  const Node& own = p.collider->GetNode();
  if (NodeListens(own)) return true;
  const Node* body = p.body ? &p.body->rb->GetNode() : nullptr;
  return body && body != &own && NodeListens(*body);
}
}  // namespace

void PhysicsWorld::Impl::Step() {
  Sync();
  dispatcher.SetStep(step);
  dynamics.stepSimulation(Time::kFixedDeltaTime, 0, Time::kFixedDeltaTime);
  // From here on, whatever moves (callbacks included) counts for the next step.
  ++step;
  WriteBack();
  CollectOverlaps();
  UpdateSensors();
}

void PhysicsWorld::Impl::WriteBack() {
  // Our own writes are no teleports: the node's new version counts as seen. The frame comes from the node
  // again, so its colliders, which read the node too, keep their place in it.
  auto settle = [this](BodyProxy& b, Node& n) {
    n.LocalToWorldMatrix();
    bodyWatch[b.slot].version = n.TransformVersion();
    b.nodeFrame = ToBt(n.Position() + n.Rotation() * (b.scale * b.rb->CenterOfMass()), n.Rotation());
  };
  // Kinematic bodies swept to their MoveRotation targets in this step; their nodes follow.
  for (BodyProxy* b : turning) {
    if (!b->pendingRotation) continue;
    Node& n = b->rb->GetNode();
    n.SetRotation(*b->pendingRotation);
    b->pendingRotation.reset();
    settle(*b, n);
  }
  turning.clear();
  // Bullet's own list of moving bodies: the simulated ones awake are what moved.
  const auto& moving = dynamics.getNonStaticRigidBodies();
  for (int i = 0; i < moving.size(); ++i) {
    btRigidBody* body = moving[i];
    if (body->isKinematicObject() || !body->isActive()) continue;
    BodyProxy& b = *physics_detail::InfoOf(body)->body;
    Node& n = b.rb->GetNode();
    const btTransform& t = body->getWorldTransform();
    const Quat rotation = ToQuat(t.getRotation());
    n.SetPositionAndRotation(ToVec3(t.getOrigin()) - rotation * (b.scale * b.rb->CenterOfMass()), rotation);
    dynamics.updateSingleAabb(body);
    settle(b, n);
  }
}

void PhysicsWorld::Impl::CollectOverlaps() {
  tracker.Begin();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const ObjectInfo* a = physics_detail::InfoOf(m->getBody0());
    const ObjectInfo* b = physics_detail::InfoOf(m->getBody1());
    if (!a || !b || !(a->trigger || b->trigger)) continue;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > 0.0f) continue;
      ColliderProxy* ca = PartOf(*a, pt.m_index0);
      ColliderProxy* cb = PartOf(*b, pt.m_index1);
      // A pair nobody hears is not kept: no enter, stays or exit to sort and send.
      if (ca && cb && (Listens(*ca) || Listens(*cb))) tracker.Found(ca->collider, cb->collider);
      break;
    }
  }
  tracker.Deliver();
  counts.triggerPairs += tracker.PairCount();
}

}  // namespace eng
