// Cost of one physics step of a level-sized world: 3,000 kinematic trigger boxes (fragments waiting in
// broken stones, in clusters that overlap), 600 simulated boxes (loose fragments falling and settling),
// 8 capsule vehicles with a trigger drum and a cone sensor each, driving in circles through the clusters
// and running the game's three queries every step. Each iteration runs one frame of the world (one fixed
// step) and then, on the same world, one bare Bullet stepSimulation. The time reported is our physics in
// that frame: the vehicles' queries plus the physics hook (sync, Bullet step, write-back, triggers,
// sensors), without the world's own component calls. Counters: both costs per step (ours_us, bullet_us),
// their ratio (overhead_ratio: our layer over Bullet alone), the whole frame (frame_us), the heap
// allocations per frame and the trigger stays per step.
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

namespace {

using eng::Vec3;

constexpr int kClusters = 300;
constexpr int kPerCluster = 10;
constexpr int kLoose = 600;
constexpr int kVehicles = 8;

using Clock = std::chrono::steady_clock;

int gStayCalls = 0;
int gGrindStays = 0;
double gPhysicsSeconds = 0.0;
Clock::time_point gHookStart;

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

  void FixedUpdate() override {
    auto& physics = eng::PhysicsWorld::Of(GetWorld());
    const float t = GetTime().FixedTime() * 0.25f + phase_;
    const Vec3 heading(-std::sin(t), 0.0f, std::cos(t));
    auto* rb = GetComponent<eng::RigidBody>();
    rb->SetVelocity(heading * (radius_ * 0.25f) + Vec3(0, std::min(0.0f, rb->Velocity().y), 0));
    rb->MoveRotation(eng::LookRotation(heading));
    const auto t0 = Clock::now();
    const Vec3 drum = drum_->Position();
    physics.OverlapSphere(drum, 0.7f, stoneMask_, found_);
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

void BuildLevel(eng::World& world) {
  eng::Layers::Define(8, "Player");
  eng::Layers::Define(9, "Grind");
  eng::Layers::Define(10, "Frag");
  eng::Layers::Define(11, "Stone");
  eng::Layers::Define(12, "Ground");
  // The physics hook runs between these two.
  world.AddHook(eng::Phase::FixedStep, [] { gHookStart = Clock::now(); });
  eng::PhysicsWorld::Of(world);
  world.AddHook(eng::Phase::FixedStep,
                [] { gPhysicsSeconds += std::chrono::duration<double>(Clock::now() - gHookStart).count(); });
  eng::PhysicsWorld::Of(world).LoadCollisionMatrix(R"({"ignore": [["Grind", "Ground"], ["Grind", "Player"]]})");

  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);

  eng::Node* ground = world.CreateNode("Ground");
  ground->SetLayer(12);
  ground->SetPosition(Vec3(0, -0.5f, 0));
  ground->AddComponent<eng::BoxCollider>()->SetSize(Vec3(300, 1, 300));

  // Broken stones of scale 2 on a ring of rings, fragments of 0.3 inside each, placed as stones place them.
  for (int c = 0; c < kClusters; ++c) {
    const float ring = 8.0f + 4.0f * static_cast<float>(c % 10);
    const float angle = 6.2831853f * static_cast<float>(c / 10) / (kClusters / 10) + 0.3f * static_cast<float>(c % 10);
    const Vec3 stone(ring * std::cos(angle), 1.0f, ring * std::sin(angle));
    const float a = 0.3f;
    const float m = 1.0f - a * 0.5f;
    for (int i = 0; i < kPerCluster; ++i) {
      eng::Node* frag = world.CreateNode("Frag");
      frag->SetLayer(10);
      const float dx = (unit(rng) * 2 - 1) * m;
      const float dy = a * 0.5f + unit(rng) * (m - a * 0.5f);
      const float dz = (unit(rng) * 2 - 1) * m;
      frag->SetPosition(stone + Vec3(dx, dy, dz));
      frag->SetRotation(eng::Euler(unit(rng) * 360, unit(rng) * 360, unit(rng) * 360));
      frag->SetLocalScale(Vec3(a));
      frag->AddComponent<eng::RigidBody>()->SetIsKinematic(true);
      frag->AddComponent<eng::BoxCollider>()->SetIsTrigger(true);
      frag->AddComponent<WaitingFragment>();
    }
  }

  for (int i = 0; i < kLoose; ++i) {
    eng::Node* frag = world.CreateNode("Loose");
    frag->SetLayer(10);
    frag->SetPosition(Vec3((unit(rng) * 2 - 1) * 40, 0.5f + unit(rng) * 6, (unit(rng) * 2 - 1) * 40));
    frag->SetLocalScale(Vec3(0.3f));
    frag->AddComponent<eng::RigidBody>();
    frag->AddComponent<eng::BoxCollider>();
  }

  for (int v = 0; v < kVehicles; ++v) {
    const float radius = 10.0f + 4.0f * static_cast<float>(v);
    eng::Node* vehicle = world.CreateNode("Vehicle");
    vehicle->SetLayer(8);
    vehicle->SetPosition(Vec3(radius, 0.6f, 0));
    auto* rb = vehicle->AddComponent<eng::RigidBody>();
    rb->SetConstraints(eng::kFreezeRotationX | eng::kFreezeRotationZ);
    rb->SetMass(20.0f);
    auto* body = vehicle->AddComponent<eng::CapsuleCollider>();
    body->SetRadius(0.5f);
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
    sensor->OnDetected().AddListener([](eng::Node&, eng::TriggerSensor&) {});
    sensor->OnLostDetection().AddListener([](eng::Node&, eng::TriggerSensor&) {});
    vehicle->AddComponent<Driver>(radius, static_cast<float>(v), drum);
  }
}

void BM_PhysicsStep(benchmark::State& state) {
  eng::World world;
  BuildLevel(world);
  btDiscreteDynamicsWorld* bare = eng::PhysicsWorld::Of(world).NativeWorld();
  // Let the loose fragments land and the broadphase settle first.
  for (int i = 0; i < 200; ++i) world.Step(eng::Time::kFixedDeltaTime);

  double ours = 0.0;
  double frames = 0.0;
  double bullet = 0.0;
  long allocations = 0;
  gStayCalls = 0;
  gGrindStays = 0;
  for (auto _ : state) {
    const long before = bench::AllocationCount();
    gPhysicsSeconds = 0.0;
    const auto t0 = Clock::now();
    world.Step(eng::Time::kFixedDeltaTime);
    const auto t1 = Clock::now();
    allocations += bench::AllocationCount() - before;
    bare->stepSimulation(eng::Time::kFixedDeltaTime, 0, eng::Time::kFixedDeltaTime);
    const auto t2 = Clock::now();
    ours += gPhysicsSeconds;
    frames += std::chrono::duration<double>(t1 - t0).count();
    bullet += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(gPhysicsSeconds);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = ours / n * 1e6;
  state.counters["bullet_us"] = bullet / n * 1e6;
  state.counters["frame_us"] = frames / n * 1e6;
  state.counters["overhead_ratio"] = bullet > 0.0 ? ours / bullet : 0.0;
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / n;
  state.counters["stays_per_step"] = static_cast<double>(gStayCalls) / n;
  state.counters["drum_stays_per_step"] = static_cast<double>(gGrindStays) / n;
  eng::Layers::Reset();
}
BENCHMARK(BM_PhysicsStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
