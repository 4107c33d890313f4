// Cost of one physics step of a level-sized world: 3,000 kinematic trigger boxes (fragments waiting in
// broken stones, in clusters that overlap), 600 simulated boxes (loose fragments falling and settling),
// 8 capsule vehicles with a trigger drum and a cone sensor each, driving in circles through the clusters
// and running the game's three queries every step. Each iteration runs one frame of our world (one fixed
// step) and one step of a bare Bullet program built beside it with the same bodies, doing the same
// driving, queries, trigger stays and cone tests straight on Bullet's API (BareLevel). The time reported
// is our physics in that frame: the vehicles' queries plus the physics hook (sync, Bullet step,
// write-back, triggers, sensors), without the world's own component calls. Counters: ours_us and
// bare_us per step, bullet_us (Bullet's own step inside ours), their ratios (overhead_ratio: ours over
// the bare program; over_own_step: ours over Bullet's step inside it), the whole frame (frame_us), the
// heap allocations per frame and the trigger stays per step in both.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "allocation_counter.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/trigger_sensor.h"

// Bullet's convex hull, for the bare program's cone.
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

namespace {

using eng::Vec3;

// 300 clusters of 10 make the 3,000 waiting fragments. PlaceFragments splits the clusters over 10
// rings, so a count that is not a multiple of 10 would leave the rings uneven.
constexpr int kClusters = 300;
constexpr int kPerCluster = 10;
constexpr int kLoose = 600;
constexpr int kVehicles = 8;

using Clock = std::chrono::steady_clock;

int gStayCalls = 0;
int gGrindStays = 0;
// Gathers two separate spans of a frame, the queries in Driver::FixedUpdate and the stretch
// between the two FixedStep hooks. The measuring loop zeroes it before each frame, while
// gBulletSeconds keeps adding up over the whole run.
double gPhysicsSeconds = 0.0;
double gBulletSeconds = 0.0;
Clock::time_point gHookStart;
Clock::time_point gBulletStart;

// Bullet calls this pair around an internal tick, so the difference covers its own work without
// our sync, write-back or trigger handling.
void BulletPreTick(btDynamicsWorld*, btScalar) { gBulletStart = Clock::now(); }
void BulletPostTick(btDynamicsWorld*, btScalar) {
  gBulletSeconds += std::chrono::duration<double>(Clock::now() - gBulletStart).count();
}

// Where a cluster's fragments sit, the same for our world and the bare one.
struct Placement {
  Vec3 position;
  eng::Quat rotation;
};
// PlaceFragments must fill both lists before BuildLevel and BareLevel read them; an empty list
// would build a level without those bodies.
std::vector<Placement> gWaiting;
std::vector<Vec3> gLooseStart;

// What a waiting fragment does with a contact: looks at the tag, as the game's fragment does.
class WaitingFragment : public eng::Component {
 public:
  void OnTriggerStay(eng::Collider& other) override {
    ++gStayCalls;
    if (other.GetNode().CompareTag("Grind")) ++gGrindStays;
  }
};

// Drives a circle and runs the drum probe, the hardness cast and the collection sweep every step.
class Driver : public eng::Component {
 public:
  Driver(float radius, float phase, eng::Node* drum) : radius_(radius), phase_(phase), drum_(drum) {}

  // The heading is the derivative of (cos t, sin t), and t grows by 0.25 per second, so a speed of
  // radius * 0.25 bends the path into a circle of that radius. A radius of 10 gives 2.5 units per
  // second.
  void FixedUpdate() override {
    auto& physics = eng::PhysicsWorld::Of(GetWorld());
    const float t = GetTime().FixedTime() * 0.25f + phase_;
    const Vec3 heading(-std::sin(t), 0.0f, std::cos(t));
    auto* rb = GetComponent<eng::RigidBody>();
    // The downward speed is kept so gravity still works, while an upward one is cut to zero, so a
    // bump cannot launch the vehicle.
    rb->SetVelocity(heading * (radius_ * 0.25f) + Vec3(0, std::min(0.0f, rb->Velocity().y), 0));
    rb->MoveRotation(eng::LookRotation(heading));
    // The clock starts after the steering, so just the three queries are charged to our physics.
    const auto t0 = Clock::now();
    const Vec3 drum = drum_->Position();
    // No node in this level is put on the Stone layer, so this query shows the price of a search
    // that finds nothing. The result lists are not read; as members they can keep their storage
    // between steps.
    physics.OverlapSphere(drum, 0.7f, stoneMask_, found_);
    // The sphere's centre runs from 0.3 left of the drum's middle to 0.3 right of it. With its
    // radius of 0.4 it covers 0.7 to both sides, which is half the drum's height of 1.4.
    physics.SphereCastAll(drum - drum_->Right() * 0.3f, 0.4f, drum_->Right(), 0.6f, fragMask_, hits_);
    physics.OverlapSphere(GetNode().Position(), 2.0f, fragMask_, found_);
    gPhysicsSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }

 private:
  float radius_;
  float phase_;
  eng::Node* drum_;
  eng::LayerMask stoneMask_ = eng::Layers::Mask({"Stone"});
  eng::LayerMask fragMask_ = eng::Layers::Mask({"Frag"});
  std::vector<eng::Collider*> found_;
  std::vector<eng::SphereCastHit> hits_;
};

constexpr float kFragSize = 0.3f;

void PlaceFragments() {
  // The fixed seed gives the same layout on each call, so repeated runs measure the same level.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // The benchmark library may call the benchmark function several times while it looks for an
  // iteration count. Without clearing, the level would grow with each call.
  gWaiting.clear();
  gLooseStart.clear();
  // Broken stones of scale 2 on a ring of rings, fragments of 0.3 inside each, placed as stones place them.
  for (int c = 0; c < kClusters; ++c) {
    // The last digit of c picks the ring (8 to 44 in steps of 4) and c / 10 picks one of 30
    // directions 12 degrees apart, with each ring twisted 0.3 radians past the one before. Cluster
    // 23 lands on ring 20 at 0.419 + 0.9 = 1.319 radians.
    const float ring = 8.0f + 4.0f * static_cast<float>(c % 10);
    const float angle = 6.2831853f * static_cast<float>(c / 10) / (kClusters / 10) + 0.3f * static_cast<float>(c % 10);
    const Vec3 stone(ring * std::cos(angle), 1.0f, ring * std::sin(angle));
    // Half the stone's size minus half a fragment: 1 - 0.15 = 0.85. Centres stay within 0.85 of
    // the stone's middle sideways and 0.15 to 0.85 above it, so with the stone at height 1 they
    // hang between 1.15 and 1.85.
    const float m = 1.0f - kFragSize * 0.5f;
    for (int i = 0; i < kPerCluster; ++i) {
      const float dx = (unit(rng) * 2 - 1) * m;
      const float dy = kFragSize * 0.5f + unit(rng) * (m - kFragSize * 0.5f);
      const float dz = (unit(rng) * 2 - 1) * m;
      gWaiting.push_back({stone + Vec3(dx, dy, dz), eng::Euler(unit(rng) * 360, unit(rng) * 360, unit(rng) * 360)});
    }
  }
  // Loose fragments start at heights from 0.5 to 6.5 over an 80 by 80 square, so they land at
  // different times during the warm-up.
  for (int i = 0; i < kLoose; ++i) {
    gLooseStart.push_back(Vec3((unit(rng) * 2 - 1) * 40, 0.5f + unit(rng) * 6, (unit(rng) * 2 - 1) * 40));
  }
}

void BuildLevel(eng::World& world) {
  // The names must exist before the collision matrix and the layer masks below look them up. The
  // numbers match the bit positions of the filter groups in BareLevel, so change both together.
  eng::Layers::Define(8, "Player");
  eng::Layers::Define(9, "Grind");
  eng::Layers::Define(10, "Frag");
  eng::Layers::Define(11, "Stone");
  eng::Layers::Define(12, "Ground");
  // The physics hook runs between these two.
  world.AddHook(eng::Phase::FixedStep, [] { gHookStart = Clock::now(); });
  // The result is dropped on purpose: this first call sets up the physics world and its hook, and
  // it has to happen between the two timer hooks so that theirs enclose it.
  eng::PhysicsWorld::Of(world);
  world.AddHook(eng::Phase::FixedStep,
                [] { gPhysicsSeconds += std::chrono::duration<double>(Clock::now() - gHookStart).count(); });
  // Drums ignore the ground and the vehicles. BareLevel says the same through its filter masks,
  // and the two must agree for the comparison to hold.
  eng::PhysicsWorld::Of(world).LoadCollisionMatrix(R"({"ignore": [["Grind", "Ground"], ["Grind", "Player"]]})");

  eng::Node* ground = world.CreateNode("Ground");
  ground->SetLayer(12);
  // The box is 1 thick and centred at -0.5, which puts its top face at height 0.
  ground->SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<eng::BoxCollider>()->SetSize(Vec3(300, 1, 300));

  for (const Placement& w : gWaiting) {
    eng::Node* frag = world.CreateNode("Frag");
    frag->SetLayer(10);
    frag->SetPosition(w.position);
    frag->SetRotation(w.rotation);
    frag->SetLocalScale(Vec3(kFragSize));
    // Kinematic keeps the fragment hanging where it was placed, and the trigger flag on its
    // collider lets vehicles pass through while contacts are still reported.
    frag->AddComponent<eng::RigidBody>()->SetIsKinematic(true);
    frag->AddComponent<eng::BoxCollider>()->SetIsTrigger(true);
    frag->AddComponent<WaitingFragment>();
  }

  for (const Vec3& start : gLooseStart) {
    eng::Node* frag = world.CreateNode("Loose");
    frag->SetLayer(10);
    frag->SetPosition(start);
    frag->SetLocalScale(Vec3(kFragSize));
    frag->AddComponent<eng::RigidBody>();
    frag->AddComponent<eng::BoxCollider>();
  }

  for (int v = 0; v < kVehicles; ++v) {
    const float radius = 10.0f + 4.0f * static_cast<float>(v);
    eng::Node* vehicle = world.CreateNode("Vehicle");
    vehicle->SetLayer(8);
    vehicle->SetPosition(Vec3(radius, 0.6f, 0));
    auto* rb = vehicle->AddComponent<eng::RigidBody>();
    // Tipping is frozen around X and Z, which leaves the turn around Y that Driver sets each step.
    rb->SetConstraints(eng::kFreezeRotationX | eng::kFreezeRotationZ);
    rb->SetMass(20.0f);
    auto* body = vehicle->AddComponent<eng::CapsuleCollider>();
    body->SetRadius(0.5f);
    // This height includes the round ends: 2.0 is a straight part of 1.0 plus two caps of 0.5.
    // BareLevel's shapes take the straight part alone, hence 1.0 there, and 0.8 for the drum's
    // 1.4.
    body->SetHeight(2.0f);
    body->SetDirection(eng::CapsuleCollider::Direction::Z);
    body->SetCenter(Vec3(0, 0.1f, 0));
    eng::Node* drum = vehicle->CreateChild("StoneCracker");
    drum->SetLayer(9);
    drum->SetTag("Grind");
    drum->SetLocalPosition(Vec3(0, 0.4f, 1.3f));
    auto* drumShape = drum->AddComponent<eng::CapsuleCollider>();
    drumShape->SetDirection(eng::CapsuleCollider::Direction::X);
    drumShape->SetRadius(0.3f);
    drumShape->SetHeight(1.4f);
    drumShape->SetIsTrigger(true);
    eng::Node* sensorNode = vehicle->CreateChild("SeekViewSensor");
    auto* sensor = sensorNode->AddComponent<eng::TriggerSensor>();
    sensor->SetDetectionMask(eng::Layers::Mask({"Player"}));
    // The empty listeners give both sensor events something to call without adding work of their
    // own.
    sensor->OnDetected().AddListener([](eng::Node&, eng::TriggerSensor&) {});
    sensor->OnLostDetection().AddListener([](eng::Node&, eng::TriggerSensor&) {});
    // The vehicle's number serves as its phase in radians, so the vehicles head in different
    // directions at the same moment.
    vehicle->AddComponent<Driver>(radius, static_cast<float>(v), drum);
  }
}

// The same level as a bare Bullet program would write it: collision objects for the waiting fragments
// and the drums, rigid bodies for the loose fragments and the vehicles, filter groups for the layers,
// the queries through contactTest and convexSweepTest, the trigger stays from the manifolds, and each
// vehicle's cone through contactTest with a hull. It does what our layer does, minus the nodes.
class BareLevel {
 public:
  BareLevel() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    // Bullet now refreshes bounding boxes for active objects alone, which spares the thousands of
    // resting ones. The price is that Step must refresh the drums' boxes itself.
    world_.setForceUpdateAllAabbs(false);
    ground_.setCollisionShape(&groundShape_);
    ground_.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    // User indices hold the kTrigger and kGrindTag bits here. Bullet's default is -1, which has
    // all bits set and would make a solid body look like a tagged trigger, so solid bodies need an
    // explicit 0.
    ground_.setUserIndex(0);
    world_.addCollisionObject(&ground_, kGround, kPlayer | kFrag | kStone);

    for (const Placement& w : gWaiting) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(&fragShape_);
      o->setWorldTransform(Bt(w.position, w.rotation));
      // With no contact response Bullet still records contacts but the solver does not push on
      // them, which is how a trigger behaves.
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      // Bullet skips a pair in which neither object is active, so the overlapping fragments of a
      // cluster cost no contact generation among themselves.
      o->setActivationState(ISLAND_SLEEPING);
      o->setUserIndex(kTrigger);
      world_.addCollisionObject(o.get(), kFrag, kPlayer | kGrind | kFrag | kStone | kGround);
      waiting_.push_back(std::move(o));
    }
    btVector3 fragInertia;
    fragShape_.calculateLocalInertia(1.0f, fragInertia);
    for (const Vec3& start : gLooseStart) {
      auto body = std::make_unique<btRigidBody>(1.0f, nullptr, &fragShape_, fragInertia);
      body->setWorldTransform(Bt(start, eng::IdentityQuat()));
      body->setSleepingThresholds(0.1f, 0.1f);
      body->setUserIndex(0);
      world_.addRigidBody(body.get(), kFrag, kPlayer | kGrind | kFrag | kStone | kGround);
      loose_.push_back(std::move(body));
    }
    btVector3 vehicleInertia;
    vehicleShape_.calculateLocalInertia(20.0f, vehicleInertia);
    cone_ = MakeCone();
    for (int v = 0; v < kVehicles; ++v) {
      Vehicle vehicle;
      vehicle.radius = 10.0f + 4.0f * static_cast<float>(v);
      vehicle.phase = static_cast<float>(v);
      // The body keeps a raw pointer to this shape. Holding it on the heap keeps that address
      // valid when the Vehicle is moved into the vector.
      vehicle.compound = std::make_unique<btCompoundShape>();
      // The compound raises the capsule by 0.1 while the body's origin stays the centre of mass,
      // matching the collider centre set in BuildLevel.
      vehicle.compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.1f, 0)), &vehicleShape_);
      vehicle.compound->calculateLocalInertia(20.0f, vehicleInertia);
      vehicle.body = std::make_unique<btRigidBody>(20.0f, nullptr, vehicle.compound.get(), vehicleInertia);
      vehicle.body->setWorldTransform(Bt(Vec3(vehicle.radius, 0.6f, 0), eng::IdentityQuat()));
      // Lets the body spin around Y alone, the counterpart of the frozen X and Z rotation in our
      // world.
      vehicle.body->setAngularFactor(btVector3(0, 1, 0));
      vehicle.body->setSleepingThresholds(0.1f, 0.1f);
      vehicle.body->setUserIndex(0);
      world_.addRigidBody(vehicle.body.get(), kPlayer, kPlayer | kFrag | kStone | kGround);
      vehicle.drum = std::make_unique<btCollisionObject>();
      vehicle.drum->setCollisionShape(&drumShape_);
      vehicle.drum->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      vehicle.drum->setActivationState(ISLAND_SLEEPING);
      vehicle.drum->setUserIndex(kTrigger | kGrindTag);
      vehicle.drum->setWorldTransform(DrumPose(*vehicle.body));
      world_.addCollisionObject(vehicle.drum.get(), kGrind, kFrag | kStone | kGrind);
      vehicles_.push_back(std::move(vehicle));
    }
  }

  // The world does not own these objects, and as later members they are destroyed before it.
  // Taking them out first keeps the world's destructor from walking over dead pointers.
  ~BareLevel() {
    for (auto& v : vehicles_) {
      world_.removeCollisionObject(v.drum.get());
      world_.removeRigidBody(v.body.get());
    }
    for (auto& b : loose_) world_.removeRigidBody(b.get());
    for (auto& o : waiting_) world_.removeCollisionObject(o.get());
    world_.removeCollisionObject(&ground_);
  }

  // The order matters: steering sets the velocities the step uses, the drums follow the bodies'
  // new poses, and the stays are read from contacts the step has just found. A drum's new pose
  // therefore counts for contacts in the next step, while Seek already sees the new body poses.
  void Step(float time) {
    for (Vehicle& v : vehicles_) Drive(v, time);
    // Zero substeps makes Bullet take exactly one step of the given length, with no time carried
    // over to a later call.
    world_.stepSimulation(eng::Time::kFixedDeltaTime, 0, eng::Time::kFixedDeltaTime);
    for (Vehicle& v : vehicles_) v.drum->setWorldTransform(DrumPose(*v.body));
    // The drums are marked as sleeping, so Bullet would leave their bounding boxes at the old
    // place and miss new pairs.
    for (Vehicle& v : vehicles_) world_.updateSingleAabb(v.drum.get());
    // Trigger stays: every touching manifold with a trigger in it, both sides told.
    for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
      const int a = m->getBody0()->getUserIndex(), b = m->getBody1()->getUserIndex();
      if (!((a | b) & kTrigger)) continue;
      for (int j = 0; j < m->getNumContacts(); ++j) {
        // A manifold can outlive the touch and hold points that are still apart, so a distance
        // above zero does not count. One touching point is enough, and the break keeps a pair with
        // four points from counting four times.
        if (m->getContactPoint(j).getDistance() > 0.0f) continue;
        // Each side is told the other's bits. A drum (3) touching a loose fragment (0) adds two
        // stays but one grind stay, since just the fragment's side sees the tag.
        Stay(b);
        Stay(a);
        break;
      }
    }
    for (Vehicle& v : vehicles_) Seek(v);
  }

  int stays = 0;
  int grindStays = 0;

 private:
  static constexpr int kPlayer = 1 << 8, kGrind = 1 << 9, kFrag = 1 << 10, kStone = 1 << 11, kGround = 1 << 12;
  static constexpr int kTrigger = 1, kGrindTag = 2;

  struct Vehicle {
    float radius = 0.0f;
    float phase = 0.0f;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionObject> drum;
  };

  struct Collect : btCollisionWorld::ContactResultCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int) override {
      out->push_back(other->getCollisionObject());
      return 0;
    }
  };

  struct SweepAll : btCollisionWorld::ConvexResultCallback {
    std::vector<std::pair<float, const btCollisionObject*>>* out = nullptr;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
      // Returning the unchanged limit keeps the sweep at full length. Returning this hit's
      // fraction would make Bullet drop anything farther away.
      out->push_back({r.m_hitFraction, r.m_hitCollisionObject});
      return m_closestHitFraction;
    }
  };

  static btTransform Bt(const Vec3& p, const eng::Quat& q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
  }

  static btTransform DrumPose(const btRigidBody& body) {
    // The offset is in the body's own frame and turns with it. An unturned body at (10, 0.6, 0)
    // has its drum at (10, 1.0, 1.3).
    return body.getWorldTransform() * btTransform(btQuaternion::getIdentity(), btVector3(0, 0.4f, 1.3f));
  }

  void Stay(int other) {
    ++stays;
    if (other & kGrindTag) ++grindStays;
  }

  void Drive(Vehicle& v, float time) {
    const float t = time * 0.25f + v.phase;
    const btVector3 heading(-std::sin(t), 0.0f, std::cos(t));
    btRigidBody& body = *v.body;
    const float fall = std::min(0.0f, body.getLinearVelocity().y());
    body.setLinearVelocity(heading * (v.radius * 0.25f) + btVector3(0, fall, 0));
    btTransform pose = body.getCenterOfMassTransform();
    // The yaw that turns +z onto the heading: (0, 0, 1) gives 0 and (-1, 0, 0) gives minus 90
    // degrees.
    pose.setRotation(btQuaternion(btVector3(0, 1, 0), std::atan2(heading.x(), heading.z())));
    body.setCenterOfMassTransform(pose);
    // Setting a velocity does not wake a sleeping body, and Bullet would not move it, so it is
    // woken by force.
    body.activate(true);

    const btTransform drum = DrumPose(body);
    const btVector3 right = drum.getBasis().getColumn(0);
    Overlap(drum.getOrigin(), 0.7f, kStone);
    Sweep(drum.getOrigin() - right * 0.3f, 0.4f, right, 0.6f, kFrag);
    Overlap(body.getWorldTransform().getOrigin(), 2.0f, kFrag);
  }

  void Overlap(const btVector3& centre, float radius, int mask) {
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
    found_.clear();
    Collect collect;
    collect.out = &found_;
    // Both sides of the filter must agree. The callback's default group is bit 0, which none of
    // this level's masks contains, so without all bits set the query would find nothing. Sweep and
    // Seek need the same.
    collect.m_collisionFilterGroup = ~0;
    collect.m_collisionFilterMask = mask;
    world_.contactTest(&probe, collect);
  }

  void Sweep(const btVector3& from, float radius, const btVector3& dir, float distance, int mask) {
    btSphereShape sphere(radius);
    hits_.clear();
    SweepAll sweep;
    sweep.out = &hits_;
    sweep.m_collisionFilterGroup = ~0;
    sweep.m_collisionFilterMask = mask;
    world_.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                           btTransform(btQuaternion::getIdentity(), from + dir * distance), sweep);
    // Pairs compare by hit fraction first, so the nearest hit comes first; equal fractions fall
    // back to comparing the pointers.
    std::sort(hits_.begin(), hits_.end());
  }

  void Seek(Vehicle& v) {
    btCollisionObject probe;
    probe.setCollisionShape(cone_.get());
    // The hull's apex lies at the body's origin and opens along its +z, so the vehicle's pose
    // alone aims the cone forward.
    probe.setWorldTransform(v.body->getWorldTransform());
    found_.clear();
    Collect collect;
    collect.out = &found_;
    collect.m_collisionFilterGroup = ~0;
    collect.m_collisionFilterMask = kPlayer;
    world_.contactTest(&probe, collect);
  }

  // The sensor's default cone, as a hull of its apex and a ring around its base.
  static std::unique_ptr<btConvexHullShape> MakeCone() {
    auto hull = std::make_unique<btConvexHullShape>();
    // Reading length and angle from a default sensor keeps this cone in line with the ones
    // BuildLevel adds, which leave both at their defaults.
    const eng::TriggerSensor defaults;
    const float length = defaults.Length();
    // The angle is the full opening in degrees, so half of it gives the base radius: 90 degrees at
    // length 5 would give 5 * tan(45) = 5.
    const float radius = length * std::tan(defaults.Angle() * 0.5f * 3.14159265f / 180.0f);
    hull->addPoint(btVector3(0, 0, 0), false);
    for (int i = 0; i < 12; ++i) {
      const float a = 6.2831853f * static_cast<float>(i) / 12.0f;
      // The hull's bounds are recomputed with the last point alone; earlier passes would be
      // wasted.
      hull->addPoint(btVector3(radius * std::cos(a), radius * std::sin(a), length), i == 11);
    }
    return hull;
  }

  // Members are built in this order, and the dispatcher and the world take pointers to the ones
  // above them, so keep the order.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btBoxShape groundShape_{btVector3(150, 0.5f, 150)};
  btBoxShape fragShape_{btVector3(kFragSize * 0.5f, kFragSize * 0.5f, kFragSize * 0.5f)};
  btCapsuleShapeZ vehicleShape_{0.5f, 1.0f};
  btCapsuleShapeX drumShape_{0.3f, 0.8f};
  btCollisionObject ground_;
  std::unique_ptr<btConvexHullShape> cone_;
  std::vector<std::unique_ptr<btCollisionObject>> waiting_;
  std::vector<std::unique_ptr<btRigidBody>> loose_;
  std::vector<Vehicle> vehicles_;
  std::vector<const btCollisionObject*> found_;
  std::vector<std::pair<float, const btCollisionObject*>> hits_;
};

void BM_PhysicsStep(benchmark::State& state) {
  PlaceFragments();
  eng::World world;
  BuildLevel(world);
  BareLevel bare;
  btDiscreteDynamicsWorld* native = eng::PhysicsWorld::Of(world).NativeWorld();
  // Let the loose fragments land and the broadphase settle first.
  float bareTime = 0.0f;
  // Both levels take the same 200 steps before the timing callbacks are installed, so the first
  // impacts and the initial sleep changes stay out of the figures.
  for (int i = 0; i < 200; ++i) {
    world.Step(eng::Time::kFixedDeltaTime);
    bare.Step(bareTime);
    bareTime += eng::Time::kFixedDeltaTime;
  }
  native->setInternalTickCallback(BulletPreTick, nullptr, true);
  native->setInternalTickCallback(BulletPostTick, nullptr, false);

  double ours = 0.0;
  double frames = 0.0;
  double bareSeconds = 0.0;
  long allocations = 0;
  // The warm-up has already counted stays on both sides, so both sets return to zero together;
  // otherwise the per-step averages would include steps that are not in n.
  gStayCalls = 0;
  gGrindStays = 0;
  gBulletSeconds = 0.0;
  bare.stays = 0;
  bare.grindStays = 0;
  for (auto _ : state) {
    const long before = bench::AllocationCount();
    // Zeroed per frame because SetIterationTime needs this frame's share alone; ours keeps the
    // sum.
    gPhysicsSeconds = 0.0;
    const auto t0 = Clock::now();
    world.Step(eng::Time::kFixedDeltaTime);
    const auto t1 = Clock::now();
    // Read before the bare step, so its allocations are not charged to our world.
    allocations += bench::AllocationCount() - before;
    bare.Step(bareTime);
    // Advances in line with our world's fixed time, because Drive works out the heading from it.
    bareTime += eng::Time::kFixedDeltaTime;
    const auto t2 = Clock::now();
    ours += gPhysicsSeconds;
    frames += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(gPhysicsSeconds);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = ours / n * 1e6;
  state.counters["bare_us"] = bareSeconds / n * 1e6;
  state.counters["bullet_us"] = gBulletSeconds / n * 1e6;
  state.counters["frame_us"] = frames / n * 1e6;
  state.counters["overhead_ratio"] = bareSeconds > 0.0 ? ours / bareSeconds : 0.0;
  // Ours includes the queries and the work around Bullet's tick: 300 us against 200 us inside
  // Bullet would read 1.5. The check avoids dividing by zero.
  state.counters["over_own_step"] = gBulletSeconds > 0.0 ? ours / gBulletSeconds : 0.0;
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / n;
  state.counters["stays_per_step"] = static_cast<double>(gStayCalls) / n;
  state.counters["drum_stays_per_step"] = static_cast<double>(gGrindStays) / n;
  state.counters["bare_stays_per_step"] = static_cast<double>(bare.stays) / n;
  state.counters["bare_drum_stays_per_step"] = static_cast<double>(bare.grindStays) / n;
  // Layer names are shared by the whole process, so they are cleared before another call defines
  // them again.
  eng::Layers::Reset();
}
// The minimum time is measured in the seconds handed to SetIterationTime, so a run lasts longer
// than 2 s on the clock: the bare step and the component calls come on top.
BENCHMARK(BM_PhysicsStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
