// PhysicsWorld: the physics of one eng::World, on Bullet, in the world's Physics slot. It is made on
// first use (PhysicsWorld::Of, or the first enabled collider, body or sensor) and lives as long as its
// world.
//
// It runs as the world's fixed-step hook, after the components' FixedUpdate, once per fixed step
// (Time::kFixedDeltaTime): it brings nodes that moved into the simulation (kinematic bodies, teleported
// bodies, static and trigger colliders; a node that did not move costs a version check), steps Bullet by
// the fixed step, writes the simulated bodies back to their nodes, then delivers trigger callbacks and
// updates the trigger sensors.
//
// Pairs. Two colliders meet when the layer collision matrix lets their layers collide, they do not
// belong to the same body, and either one of them is a trigger and at least one belongs to a body
// (kinematic or simulated, as with kinematic waiting fragments and a kinematic vehicle), or both are
// solid and at least one belongs to a simulated body.
//
// Trigger callbacks. For every pair with a trigger in it, each side's components (active and enabled)
// on the collider's node, and on its attached body's node when that is another node, are called with
// the other collider: OnTriggerEnter in the step the overlap begins, OnTriggerStay in every step it
// lasts (the first included), OnTriggerExit in the step after it ends. Disabling a collider ends its
// overlaps: the exit comes at the next step if both colliders still exist; re-enabling it while still
// inside begins a new overlap. A collider deleted meanwhile gets no exit and causes none.
//
// Queries hit triggers too; the matrix does not apply to them, and their layer masks test the nodes'
// layers as they are. A query sees the colliders and bodies enabled, disabled or changed (shape, trigger
// flag, kind, MoveRotation) and node transforms up to the moment it runs. The physics world watches the
// nodes of its colliders and bodies (Node::Watch): the sync before a step or a query reads only the
// nodes the world lists as changed since the last one, so thousands of colliders that stay put cost
// nothing, however often something else moves. SyncTransforms() syncs at once.
//
// A trigger pair is kept only while a component on either side's node (or its body's node) has a type
// that overrides a trigger hook (Component::TriggerHooks); each component is called only for the hooks
// its type overrides. A field of triggers resting on scenery that nobody listens to costs no callback.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/world_system.h"
#include "engine/physics/layer_collision_matrix.h"
#include "engine/physics/physics_hit.h"

class btDiscreteDynamicsWorld;

namespace eng {

class World;
class Collider;
class RigidBody;
class TriggerSensor;

class PhysicsWorld : public WorldSystem {
 public:
  static constexpr SystemSlot kSlot = SystemSlot::Physics;

  static PhysicsWorld& Of(World& world);
  // Null when the world has none yet.
  static PhysicsWorld* Find(const World& world);

  ~PhysicsWorld() override;

  World& GetWorld() const;

  Vec3 Gravity() const;
  void SetGravity(const Vec3& gravity);  // (0, -9.81, 0) until set

  const LayerCollisionMatrix& CollisionMatrix() const;
  void SetCollisionMatrix(const LayerCollisionMatrix& matrix);
  // See LayerCollisionMatrix::LoadJson; false (and nothing changes) for malformed text.
  bool LoadCollisionMatrix(std::string_view json);

  // Every enabled collider on a `mask` layer that overlaps the sphere (touching counts).
  std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius, LayerMask mask = Layers::kEverything);
  // The same into `out` (cleared first), so a caller that keeps the vector allocates nothing per call.
  void OverlapSphere(const Vec3& centre, float radius, LayerMask mask, std::vector<Collider*>& out);

  // Every enabled collider on a `mask` layer that a sphere moving from `origin` along `direction` over
  // `distance` meets, nearest first. A distance below 0 counts as 0 (the sphere at the origin); a zero
  // direction is logged and finds nothing.
  std::vector<SphereCastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction, float distance,
                                           LayerMask mask = Layers::kEverything);
  void SphereCastAll(const Vec3& origin, float radius, const Vec3& direction, float distance, LayerMask mask,
                     std::vector<SphereCastHit>& out);

  // Brings every node change into the simulation now.
  void SyncTransforms();

  // What the syncs and the trigger collection have done so far, for tests and benchmarks.
  struct SyncCounts {
    unsigned long proxiesRead = 0;   // colliders and bodies whose node the sync looked at
    unsigned long triggerPairs = 0;  // trigger overlaps kept and delivered, summed over the steps
  };
  const SyncCounts& Counts() const;

  // The Bullet world underneath, for benchmarks and tools; game code has no use for it.
  btDiscreteDynamicsWorld* NativeWorld();

  // Opaque outside the physics module.
  struct Impl;

 private:
  friend class Collider;
  friend class RigidBody;
  friend class TriggerSensor;

  explicit PhysicsWorld(World& world);
  void Step();

  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
