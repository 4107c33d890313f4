// The inside of PhysicsWorld: the Bullet objects and the proxies that tie colliders, bodies and sensors
// to them. Internal to the physics module; nothing outside src/engine/physics includes it (Bullet).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_geometry.h"
#include "engine/physics/layer_collision_matrix.h"
#include "engine/physics/pair_rules.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/trigger_sensor.h"
#include "engine/physics/trigger_tracker.h"

namespace eng::physics_detail {

struct BodyProxy;

// What the sync keeps of each collider's and body's node, to tell what changed when the node is on the
// world's changed list.
struct Watch {
  const Node* node = nullptr;
  unsigned version = 0;  // the node's transform version when last synced
  int layer = -1;        // colliders: the node's layer when last synced
  bool dirty = false;    // something besides the node changed: it is on Impl's dirty list
  bool follows = true;   // bodies: in Bullet, so its pose matters (a kinematic body with only triggers is not)
};

struct ColliderProxy {
  Collider* collider = nullptr;
  PhysicsWorld::Impl* world = nullptr;
  const LayerCollisionMatrix* matrix = nullptr;
  size_t slot = 0;  // index in Impl::colliders and Impl::colliderWatch

  std::unique_ptr<btConvexShape> shape;
  Geometry geometry;
  ColliderShape desc;
  Vec3 scale{1.0f};
  int layer = 0;
  bool trigger = false;

  BodyProxy* body = nullptr;                       // attached body
  bool placed = false;                             // in Bullet, as its own object or as a part of the body's shape
  std::unique_ptr<btCollisionObject> object;       // its own object: a trigger, or static scenery
  std::unique_ptr<btCollisionObject> spare;        // the object it had before it left, for its next time
  btTransform pose = btTransform::getIdentity();   // the shape's world pose when last synced
  btTransform local = btTransform::getIdentity();  // as a part: the pose in the body's frame
  ObjectInfo info;

  bool IsPart() const { return placed && !object; }
  btTransform WorldTransform() const;
};

struct BodyProxy {
  RigidBody* rb = nullptr;
  PhysicsWorld::Impl* world = nullptr;
  size_t slot = 0;  // index in Impl::bodies and Impl::bodyWatch

  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderProxy*> attached;  // every collider attached, parts and triggers
  std::vector<ColliderProxy*> parts;     // solid colliders, in the order of the compound's children
  bool singlePart = false;               // the shape is parts[0]'s own, without a compound
  ObjectInfo info;

  btTransform nodeFrame = btTransform::getIdentity();  // centre-of-mass frame from the node's pose
  Vec3 scale{1.0f};
  bool fresh = true;  // to be placed from its node without motion: new, re-kinded, new centre of mass
  bool inWorld = false;
  bool rebuild = true;  // parts, their shapes or layers, or the kind changed
  bool partsMoved = false;
  bool queued = false;  // in Impl::dirtyBodies
  std::optional<Quat> pendingRotation;

  ColliderProxy* PartAt(int index) const;
};

// The proxies of one watched node, found from the world's changed list.
struct NodeProxies {
  BodyProxy* body = nullptr;
  std::vector<ColliderProxy*> colliders;
};

struct SensorProxy {
  TriggerSensor* sensor = nullptr;
  PhysicsWorld::Impl* world = nullptr;
  size_t slot = 0;
  std::unique_ptr<btConvexHullShape> hull;
  float length = -1.0f;
  float angle = -1.0f;
};

// The one door from the physics classes' private state to the module's internals.
struct Access {
  static ColliderProxy* Proxy(const Collider& c) { return c.proxy_; }
  static void SetProxy(Collider& c, ColliderProxy* p) { c.proxy_ = p; }
  static BodyProxy* Proxy(const RigidBody& b) { return b.proxy_; }
  static void SetProxy(RigidBody& b, BodyProxy* p) { b.proxy_ = p; }
  static SensorProxy* Proxy(const TriggerSensor& s) { return s.proxy_; }
  static void SetProxy(TriggerSensor& s, SensorProxy* p) { s.proxy_ = p; }
  static Vec3& StoredVelocity(RigidBody& b) { return b.velocity_; }
  static auto& SensorScratch(TriggerSensor& s) { return s.scratch_; }
  static void Refresh(TriggerSensor& s) { s.Refresh(); }
  static void ForgetDetections(TriggerSensor& s) { s.detected_.clear(); }
};

}  // namespace eng::physics_detail

namespace eng {

struct PhysicsWorld::Impl {
  explicit Impl(World& w);
  ~Impl();

  World& world;
  btDefaultCollisionConfiguration config;
  physics_detail::PairDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics;
  physics_detail::PairFilter filter;
  btSphereShape placeholder;  // the shape of a simulated body without solid colliders
  LayerCollisionMatrix matrix;
  unsigned step = 1;

  std::vector<std::unique_ptr<physics_detail::ColliderProxy>> colliders;
  std::vector<physics_detail::Watch> colliderWatch;
  std::vector<std::unique_ptr<physics_detail::BodyProxy>> bodies;
  std::vector<physics_detail::Watch> bodyWatch;
  std::vector<std::unique_ptr<physics_detail::SensorProxy>> sensors;
  std::vector<physics_detail::BodyProxy*> dirtyBodies;
  // Kinematic bodies with a MoveRotation waiting for the write-back.
  std::vector<physics_detail::BodyProxy*> turning;
  // Shapes a body may still point at (as its own shape or in its compound) until it is rebuilt, at the
  // end of the next sync.
  std::vector<std::unique_ptr<btCollisionShape>> retired;
  physics_detail::TriggerTracker tracker;

  // Proxies changed other than by their node (new, reshaped, re-kinded, turned).
  std::vector<physics_detail::ColliderProxy*> dirtyColliders;
  std::vector<physics_detail::BodyProxy*> dirtyPoses;
  // Every node a proxy watches (Node::Watch), and the nodes the world says changed since the last sync.
  std::unordered_map<const Node*, physics_detail::NodeProxies> watched;
  std::vector<Node*> changedNodes;
  PhysicsWorld::SyncCounts counts;

  // Broadphase results, kept between calls so that steady steps and queries do not allocate.
  std::vector<btCollisionObject*> candidates;

  // Registration (physics_registry.cpp).
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(RigidBody& b);
  void Unregister(RigidBody& b);
  void Register(TriggerSensor& s);
  void Unregister(TriggerSensor& s);
  void MarkSubtreeDirty(Node& node);
  void WatchNode(Node& node, physics_detail::BodyProxy* body, physics_detail::ColliderProxy* collider);
  void UnwatchNode(Node& node, physics_detail::BodyProxy* body, physics_detail::ColliderProxy* collider);
  physics_detail::BodyProxy* ResolveBody(const Node& node) const;

  // Node -> Bullet (physics_sync.cpp).
  void MarkDirty(physics_detail::ColliderProxy& c);
  void MarkDirty(physics_detail::BodyProxy& b);
  bool IsDirty(const physics_detail::ColliderProxy& c) const { return colliderWatch[c.slot].dirty; }
  // Brings in the nodes the world says changed (moved, scaled, re-layered) and the dirty lists; a node
  // that did not change is not looked at.
  void Sync();
  void SyncBodyPose(physics_detail::BodyProxy& b);
  void SyncCollider(physics_detail::ColliderProxy& c);
  void Attach(physics_detail::ColliderProxy& c);
  void Detach(physics_detail::ColliderProxy& c);
  void QueueBody(physics_detail::BodyProxy& b);
  void FinishBody(physics_detail::BodyProxy& b);
  void ApplyKind(physics_detail::BodyProxy& b);
  void ApplyMaterial(physics_detail::BodyProxy& b);
  void ApplyMass(physics_detail::BodyProxy& b);
  void RefreshMatrix();

  // The step (physics_step.cpp).
  void Step();
  void WriteBack();
  void CollectOverlaps();
  void UpdateSensors();
  void Pulse(physics_detail::SensorProxy& s);

  // Queries (physics_queries.cpp).
  void GatherCandidates(const btVector3& min, const btVector3& max);
};

}  // namespace eng
