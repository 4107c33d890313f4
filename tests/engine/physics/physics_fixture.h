// A world with helpers to build bodies and colliders, shared by the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace physics_test {

using eng::Vec3;

// None adds no RigidBody: the collider is then static, or a part of the body on a parent node.
enum class Body { None, Kinematic, Simulated };

// Counts the trigger callbacks its node receives and remembers the other colliders.
class TriggerLog : public eng::Component {
 public:
  void OnTriggerEnter(eng::Collider& other) override { Record(enter, other); }
  void OnTriggerStay(eng::Collider& other) override { Record(stay, other); }
  void OnTriggerExit(eng::Collider& other) override { Record(exit, other); }

  int enter = 0;
  int stay = 0;
  int exit = 0;
  // One entry per callback, so a collider that enters and stays appears more than once. The
  // pointers are not owned and must not be followed once a collider is destroyed.
  std::vector<eng::Collider*> others;

 private:
  void Record(int& counter, eng::Collider& other) {
    ++counter;
    others.push_back(&other);
  }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  // Layer names are shared by all worlds, so a test that defines some must not leave them to the
  // next.
  void TearDown() override { eng::Layers::Reset(); }

  // Each frame lasts one fixed step of 0.02 s, so 50 of them make a second.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(eng::Time::kFixedDeltaTime);
  }

  eng::PhysicsWorld& Physics() { return eng::PhysicsWorld::Of(world); }

  static void AddBody(eng::Node* n, Body body) {
    if (body == Body::None) return;
    auto* rb = n->AddComponent<eng::RigidBody>();
    rb->SetIsKinematic(body == Body::Kinematic);
  }

  // The position is in world space, also under a parent. The node is placed and given its body
  // first, so the collider is added at its final place with its body there to join.
  eng::Node* MakeBox(const std::string& name, const Vec3& position, const Vec3& size, Body body, bool trigger = false,
                     eng::Node* parent = nullptr) {
    eng::Node* n = world.CreateNode(name, parent);
    n->SetPosition(position);
    AddBody(n, body);
    auto* box = n->AddComponent<eng::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return n;
  }

  eng::Node* MakeSphere(const std::string& name, const Vec3& position, float radius, Body body, bool trigger = false) {
    eng::Node* n = world.CreateNode(name);
    n->SetPosition(position);
    AddBody(n, body);
    auto* sphere = n->AddComponent<eng::SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(trigger);
    return n;
  }

  // Height runs from tip to tip, caps included: 2 with a radius of 0.5 leaves a straight part of
  // 1.
  eng::Node* MakeCapsule(const std::string& name, const Vec3& position, float radius, float height, Body body,
                         bool trigger = false) {
    eng::Node* n = world.CreateNode(name);
    n->SetPosition(position);
    AddBody(n, body);
    auto* capsule = n->AddComponent<eng::CapsuleCollider>();
    capsule->SetRadius(radius);
    capsule->SetHeight(height);
    capsule->SetIsTrigger(trigger);
    return n;
  }

  // New for each test, since gtest builds a new fixture object for each.
  eng::World world;
};

}  // namespace physics_test
