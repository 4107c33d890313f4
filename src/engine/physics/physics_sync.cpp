// Bringing nodes into the simulation: poses, shapes, layers, which body a collider belongs to.
#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world_impl.h"

namespace eng {

using physics_detail::BodyProxy;
using physics_detail::ColliderProxy;
using physics_detail::ToBt;
using physics_detail::ToVec3;

namespace physics_detail {

// A collider with its own object has its pose there; a part's pose follows from its body. With the
// body at (10, 0, 0), unrotated, and a local offset of (0, 1, 0), the part is at (10, 1, 0). The
// collider must be placed, since a part without a body has no pose to give.
btTransform ColliderProxy::WorldTransform() const {
  if (object) return object->getWorldTransform();
  return body->body->getWorldTransform() * local;
}

ColliderProxy* BodyProxy::PartAt(int index) const {
  // A single part's shape is the body's shape itself, with no children to number, so the index
  // means nothing and is ignored. Otherwise it is a child index of the compound, which FinishBody
  // fills in the order of `parts`.
  if (singlePart) return parts.empty() ? nullptr : parts.front();
  return index >= 0 && index < static_cast<int>(parts.size()) ? parts[index] : nullptr;
}

}  // namespace physics_detail

namespace {
// A drag d slows by 1 / (1 + d * step) per step; Bullet damps by (1 - damping)^step.
float DragToDamping(float drag) {
  if (drag <= 0.0f) return 0.0f;
  const float dt = Time::kFixedDeltaTime;
  // Solves (1 - damping)^dt = 1 / (1 + drag * dt) for the damping. With a step of 0.02 s, a drag
  // of 1 gives 1 - 1.02^-50, about 0.63, and 0.37^0.02 is again about 1 / 1.02.
  return 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
}

// Bullet places a body by its centre of mass, so the frame's origin is there and not at the node.
// A node at the origin with scale 2 and a centre of mass of (0, 1, 0) gives a frame at (0, 2, 0).
// WriteBack subtracts the same offset.
btTransform BodyFrame(const Node& n, const Quat& rotation, const Vec3& scale, const Vec3& centerOfMass) {
  return ToBt(n.Position() + rotation * (scale * centerOfMass), rotation);
}
}  // namespace

void PhysicsWorld::Impl::MarkDirty(ColliderProxy& c) {
  physics_detail::Watch& w = colliderWatch[c.slot];
  // The flag keeps a proxy from being listed twice, however often it is marked before the next
  // Sync.
  if (w.dirty) return;
  w.dirty = true;
  dirtyColliders.push_back(&c);
}

void PhysicsWorld::Impl::MarkDirty(BodyProxy& b) {
  physics_detail::Watch& w = bodyWatch[b.slot];
  if (w.dirty) return;
  w.dirty = true;
  dirtyPoses.push_back(&b);
}

// Run by each step and each query, so both see the nodes as they are now. Body poses come first,
// then colliders, which may queue bodies, and last the queued bodies, so one with many changed
// parts is rebuilt once.
void PhysicsWorld::Impl::Sync() {
  world.TakeChangedNodes(changedNodes);
  // Bodies first: the colliders' places in their bodies are taken from the bodies' frames.
  for (Node* n : changedNodes) {
    auto it = watched.find(n);
    if (it == watched.end() || !it->second.body) continue;
    BodyProxy& b = *it->second.body;
    const physics_detail::Watch& w = bodyWatch[b.slot];
    ++counts.proxiesRead;
    // `follows` is off for a body outside the Bullet world; its moves are skipped here and caught
    // up by FinishBody when it enters.
    if (w.dirty || (w.follows && n->TransformVersion() != w.version)) SyncBodyPose(b);
  }
  for (size_t i = 0; i < dirtyPoses.size(); ++i) {
    // A body already handled through its changed node has had its flag cleared and is not synced
    // again.
    if (bodyWatch[dirtyPoses[i]->slot].dirty) SyncBodyPose(*dirtyPoses[i]);
  }
  dirtyPoses.clear();
  for (Node* n : changedNodes) {
    auto it = watched.find(n);
    if (it == watched.end()) continue;
    for (ColliderProxy* c : it->second.colliders) {
      const physics_detail::Watch& w = colliderWatch[c->slot];
      ++counts.proxiesRead;
      if (w.dirty || n->TransformVersion() != w.version || n->Layer() != w.layer) SyncCollider(*c);
    }
  }
  for (size_t i = 0; i < dirtyColliders.size(); ++i) {
    if (colliderWatch[dirtyColliders[i]->slot].dirty) SyncCollider(*dirtyColliders[i]);
  }
  dirtyColliders.clear();
  changedNodes.clear();
  for (size_t i = 0; i < dirtyBodies.size(); ++i) FinishBody(*dirtyBodies[i]);
  dirtyBodies.clear();
  // Old shapes are freed only now, when the bodies that pointed at them have been given new ones.
  retired.clear();
}

void PhysicsWorld::Impl::SyncBodyPose(BodyProxy& b) {
  Node& n = b.rb->GetNode();
  physics_detail::Watch& w = bodyWatch[b.slot];
  const bool moved = b.fresh || n.TransformVersion() != w.version;
  w.dirty = false;
  if (!moved && !b.pendingRotation) return;
  const RigidBody& rb = *b.rb;
  if (moved) {
    // Reading the matrix cleans the node, so every later change to it or its parents shows in its version.
    n.LocalToWorldMatrix();
    w.version = n.TransformVersion();
    b.scale = n.LossyScale();
    b.nodeFrame = BodyFrame(n, n.Rotation(), b.scale, rb.CenterOfMass());
  }
  btTransform target = b.nodeFrame;
  if (b.pendingRotation) {
    // Only the target takes the pending rotation. `nodeFrame` keeps the node's own, because the
    // colliders' places are measured from nodes that have not turned yet.
    target = BodyFrame(n, *b.pendingRotation, b.scale, rb.CenterOfMass());
    // A simulated body is set there now; a kinematic one keeps the target for the write-back.
    if (!rb.IsKinematic()) b.pendingRotation.reset();
  }
  btRigidBody& body = *b.body;
  if (rb.IsKinematic()) {
    // The interpolation pose stays at the old place on purpose: Bullet takes a kinematic body's
    // velocity from the difference between the two, which is how it pushes what it meets.
    body.setWorldTransform(target);
    // A body's first placement is no motion: it must not come in with the speed of a jump from the origin.
    if (b.fresh) body.setInterpolationWorldTransform(target);
  } else {
    // This sets the interpolation pose too, so moving the node of a simulated body is a teleport;
    // its velocity is kept.
    body.setCenterOfMassTransform(target);
  }
  // A sleeping body would not respond to its new place, and WriteBack passes over inactive ones.
  body.activate(true);
  if (b.inWorld) dynamics.updateSingleAabb(&body);
  b.info.movedStep = step;
  b.fresh = false;
}

void PhysicsWorld::Impl::SyncCollider(ColliderProxy& p) {
  Collider& c = *p.collider;
  Node& n = c.GetNode();
  const int layer = n.Layer();
  physics_detail::Watch& w = colliderWatch[p.slot];
  n.LocalToWorldMatrix();
  w.version = n.TransformVersion();
  w.layer = layer;
  w.dirty = false;

  BodyProxy* body = ResolveBody(n);
  const bool trigger = c.IsTrigger();
  const ColliderShape desc = c.Shape();
  const Vec3 scale = n.LossyScale();
  // Shapes are rebuilt only when the description or the scale differs, so a collider that merely
  // moves keeps its shape.
  const bool reshaped = !p.shape || desc != p.desc || scale != p.scale;
  const bool relayered = layer != p.layer;
  const bool replaced = !p.placed || body != p.body || trigger != p.trigger;

  if (reshaped) {
    // The body still points at the old shape until FinishBody runs, so it is retired and not
    // destroyed here.
    if (p.IsPart()) retired.push_back(std::move(p.shape));
    p.desc = desc;
    p.scale = scale;
    p.geometry = physics_detail::Geometry::From(desc, scale);
    p.shape = physics_detail::BuildShape(p.geometry);
    p.shape->setUserPointer(&p);
  }
  p.layer = layer;
  // The centre goes through the full node transform, scale included: a centre of (0, 1, 0) under
  // scale 2 lies 2 units from the node. The pose itself carries no scale, which is already in the
  // geometry.
  p.pose = ToBt(n.TransformPoint(c.Center()), n.Rotation());

  if (replaced) {
    // Detach works from the old body, so the new body and trigger state are stored only after it.
    // Attach then reads them along with the shape, layer and pose set above.
    Detach(p);
    p.body = body;
    p.trigger = trigger;
    Attach(p);
    return;
  }
  if (p.object) {
    if (reshaped) p.object->setCollisionShape(p.shape.get());
    p.object->setWorldTransform(p.pose);
    if (relayered) {
      p.info.layers = Layers::Bit(layer);
      p.info.collidesWith = matrix.CollisionMask(layer);
    }
    // New pairs for new layers, new algorithms for a new shape.
    if (reshaped || relayered) dynamics.refreshBroadphaseProxy(p.object.get());
    dynamics.updateSingleAabb(p.object.get());
    p.info.movedStep = step;
    return;
  }
  BodyProxy& owner = *p.body;
  if (reshaped || relayered) owner.rebuild = true;
  // Measured between two node poses, not from the Bullet body, so a collider carried along by its
  // body keeps its place. With the body's frame at (10, 0, 0) and the collider at (10, 1, 0) it is
  // (0, 1, 0), and still is after both move by 5. The tolerance below absorbs rounding that would
  // otherwise touch the body on each move.
  const btTransform local = owner.nodeFrame.inverseTimes(p.pose);
  if (!physics_detail::NearlyEqual(local, p.local)) {
    p.local = local;
    owner.partsMoved = true;
  }
  if (owner.rebuild || owner.partsMoved) QueueBody(owner);
}

// Expects a detached proxy whose shape, layer and pose are current. A solid collider with a body
// only joins its parts and waits for FinishBody; a trigger, or a collider without a body, gets a
// Bullet object at once.
void PhysicsWorld::Impl::Attach(ColliderProxy& p) {
  p.placed = true;
  // Triggers are listed here as well as parts, so that a leaving body can reach every collider
  // that refers to it.
  if (p.body) p.body->attached.push_back(&p);
  if (p.body && !p.trigger) {
    p.local = p.body->nodeFrame.inverseTimes(p.pose);
    p.body->parts.push_back(&p);
    p.body->rebuild = true;
    QueueBody(*p.body);
    return;
  }
  // The info is filled in before the object is added, because pair filtering reads it through the
  // user pointer.
  p.info.trigger = p.trigger;
  p.info.body = p.body;
  p.info.dynamic = false;
  p.info.layers = Layers::Bit(p.layer);
  p.info.collidesWith = matrix.CollisionMask(p.layer);
  p.info.movedStep = step;
  // Fragments come and go as triggers all the time: one that was here before takes its old object again.
  p.object = p.spare ? std::move(p.spare) : std::make_unique<btCollisionObject>();
  p.object->setCollisionShape(p.shape.get());
  p.object->setWorldTransform(p.pose);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  // Bullet still finds the contacts, which CollectOverlaps reads, but does not push the objects
  // apart.
  if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  p.object->setCollisionFlags(flags);
  // Asleep to Bullet, so it refreshes no bounds for it: we do when it moves.
  p.object->forceActivationState(ISLAND_SLEEPING);
  p.object->setUserPointer(&p.info);
  dynamics.addCollisionObject(p.object.get());
}

// Undoes either form of Attach and does nothing harmful to a proxy that was never placed. A part
// is only taken off the list here; the body's shape keeps it until the rebuild.
void PhysicsWorld::Impl::Detach(ColliderProxy& p) {
  if (p.object) {
    dynamics.removeCollisionObject(p.object.get());
    p.spare = std::move(p.object);
  } else if (p.placed && p.body) {
    std::erase(p.body->parts, &p);
    p.body->rebuild = true;
    QueueBody(*p.body);
  }
  if (p.body) std::erase(p.body->attached, &p);
  p.body = nullptr;
  p.placed = false;
}

void PhysicsWorld::Impl::QueueBody(BodyProxy& b) {
  if (b.queued) return;
  b.queued = true;
  dirtyBodies.push_back(&b);
}

void PhysicsWorld::Impl::FinishBody(BodyProxy& b) {
  b.queued = false;
  btRigidBody& body = *b.body;
  // A single part is used without an offset, so once it moves the body has to be rebuilt, with a
  // compound to hold its place.
  if (!b.rebuild && b.partsMoved && b.singlePart) b.rebuild = true;
  if (b.rebuild) {
    b.info.layers = 0;
    b.info.collidesWith = 0;
    for (const ColliderProxy* p : b.parts) {
      // The body's masks are the union over its parts: parts on layers 3 and 5 set bits 8 and 32,
      // giving 40. That can let through pairs that only some of the parts want, so parts are
      // filtered again one by one.
      b.info.layers |= Layers::Bit(p->layer);
      b.info.collidesWith |= matrix.CollisionMask(p->layer);
    }
    if (b.compound) retired.push_back(std::move(b.compound));
    btCollisionShape* shape = &placeholder;
    // One part lying exactly on the body's frame needs no compound, which saves Bullet a level of
    // tests.
    b.singlePart = b.parts.size() == 1 && physics_detail::NearlyEqual(b.parts[0]->local, btTransform::getIdentity());
    if (b.singlePart) {
      shape = b.parts[0]->shape.get();
    } else if (!b.parts.empty()) {
      b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
      // The children must follow the order of `parts`: PartAt and the transform update below use
      // one index for both.
      for (const ColliderProxy* p : b.parts) b.compound->addChildShape(p->local, p->shape.get());
      shape = b.compound.get();
    }
    body.setCollisionShape(shape);
    // Comes after the shape is set, because the inertia is calculated from it.
    ApplyMass(b);
    // A kinematic body without solid parts can touch nothing and stays out of the Bullet world. A
    // simulated one is kept in even with no parts, since it still has to fall and move.
    const bool wanted = !b.parts.empty() || !b.rb->IsKinematic();
    if (wanted && !b.inWorld) {
      // Its pose went unwatched while it was out: place it from its node first.
      if (b.rb->IsKinematic()) {
        SyncBodyPose(b);
        body.setInterpolationWorldTransform(body.getWorldTransform());
      }
      dynamics.addRigidBody(&body);
      b.inWorld = true;
    } else if (!wanted && b.inWorld) {
      dynamics.removeRigidBody(&body);
      b.inWorld = false;
    } else if (b.inWorld) {
      dynamics.refreshBroadphaseProxy(&body);
    }
    bodyWatch[b.slot].follows = b.inWorld;
    // addRigidBody gives every simulated body the world's gravity.
    ApplyMaterial(b);
  } else if (b.partsMoved && b.compound) {
    for (size_t i = 0; i < b.parts.size(); ++i) {
      // The `false` puts off the compound's bounds, which are then worked out once after the loop
      // and not once per child.
      b.compound->updateChildTransform(static_cast<int>(i), b.parts[i]->local, false);
    }
    b.compound->recalculateLocalAabb();
  }
  if (b.inWorld) dynamics.updateSingleAabb(&body);
  b.info.movedStep = step;
  b.rebuild = false;
  b.partsMoved = false;
}

void PhysicsWorld::Impl::ApplyMass(BodyProxy& b) {
  btRigidBody& body = *b.body;
  const RigidBody& rb = *b.rb;
  if (rb.IsKinematic()) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    // Uses whatever shape the body has at this moment, so a change of shape needs this call again.
    body.getCollisionShape()->calculateLocalInertia(rb.Mass(), inertia);
    body.setMassProps(rb.Mass(), inertia);
  }
  // Bullet marks a massless body static; ours are kinematic or simulated, never static.
  body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  body.updateInertiaTensor();
}

void PhysicsWorld::Impl::ApplyKind(BodyProxy& b) {
  btRigidBody& body = *b.body;
  const bool kinematic = b.rb->IsKinematic();
  ApplyMass(b);
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // A change of kind starts from rest. A caller that wants a velocity must set it afterwards, as
  // Register does.
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  // With both poses equal, a body that has just become kinematic shows no motion left over from
  // before.
  body.setInterpolationWorldTransform(body.getWorldTransform());
  body.activate(true);
  b.info.dynamic = !kinematic;
  b.info.movedStep = step;
  // Whether it must be in the Bullet world at all, and its pairs, follow from the kind.
  b.rebuild = true;
  QueueBody(b);
}

void PhysicsWorld::Impl::ApplyMaterial(BodyProxy& b) {
  btRigidBody& body = *b.body;
  const RigidBody& rb = *b.rb;
  body.setDamping(DragToDamping(rb.Drag()), DragToDamping(rb.AngularDrag()));
  if (rb.UseGravity()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(dynamics.getGravity());
  } else {
    // The flag keeps the world's gravity from being handed to the body later; the zero vector
    // removes what it already has.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  const std::uint8_t c = rb.Constraints();
  // A factor of 0 stops Bullet from turning the body about that world axis. Freezing X and Z gives
  // (0, 1, 0), which leaves only turns about Y.
  body.setAngularFactor(btVector3((c & kFreezeRotationX) ? 0.0f : 1.0f, (c & kFreezeRotationY) ? 0.0f : 1.0f,
                                  (c & kFreezeRotationZ) ? 0.0f : 1.0f));
}

}  // namespace eng
