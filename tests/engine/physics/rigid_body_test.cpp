/*
 * Checks how a rigid body and its node drive each other. A simulated body moves its node, and
 * setting that node's position teleports the body; a kinematic body takes its place from the node
 * and ignores velocity. Colliders on nodes below a body's node join that body, and a step after
 * the tree changes renews the link. Expected values assume steps of 0.02 s that update the
 * velocity first and then move by the new velocity.
 */
#include <gtest/gtest.h>

#include <memory>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using eng::RigidBody;

class RigidBodyTest : public PhysicsFixture {};

TEST_F(RigidBodyTest, KinematicKeepsItsPlaceUnderGravityWhileSimulatedFalls) {
  eng::Node* kinematic = MakeBox("kinematic", Vec3(0, 5, 0), Vec3(1), Body::Kinematic);
  eng::Node* simulated = MakeBox("simulated", Vec3(3, 5, 0), Vec3(1), Body::Simulated);
  // In steps the fall is 9.81 * 0.02 * 0.02 * (1 + 2 + ... + 50), about 5.0 m rather than 4.9; the
  // tolerance covers the difference.
  Steps(50);
  EXPECT_EQ(kinematic->Position(), Vec3(0, 5, 0));
  // One second of free fall: about 4.9 m.
  EXPECT_NEAR(simulated->Position().y, 5.0f - 4.9f, 0.15f);
  EXPECT_NEAR(simulated->Position().x, 3.0f, 1e-4f);
  EXPECT_LT(simulated->GetComponent<RigidBody>()->Velocity().y, -9.0f);
}

TEST_F(RigidBodyTest, VelocityChangeIgnoresMass) {
  for (float mass : {0.01f, 1.0f, 250.0f}) {
    SCOPED_TRACE(mass);
    eng::Node* n = MakeBox("box", Vec3(0, 10, 0), Vec3(1), Body::Simulated);
    auto* rb = n->GetComponent<RigidBody>();
    rb->SetMass(mass);
    rb->AddVelocityChange(Vec3(0, 5, 0));
    // The change shows at once, before a step has run.
    EXPECT_FLOAT_EQ(rb->Velocity().y, 5.0f);
    Steps(1);
    // One step of gravity takes off 0.196, whatever the mass.
    EXPECT_NEAR(rb->Velocity().y, 5.0f - 9.81f * eng::Time::kFixedDeltaTime, 1e-3f);
    // Removed so that the next box does not start inside this one.
    world.DestroyImmediate(n);
  }
}

TEST_F(RigidBodyTest, VelocityChangeBeforeEnableIsKept) {
  eng::Node* n = world.CreateNode("box");
  n->SetActive(false);
  auto* rb = n->AddComponent<RigidBody>();
  n->AddComponent<eng::BoxCollider>();
  rb->SetUseGravity(false);
  // The node is inactive here, so the velocity must be kept until it is switched on; 2 m/s for one
  // second then gives x = 2.
  rb->AddVelocityChange(Vec3(2, 0, 0));
  n->SetActive(true);
  Steps(50);
  EXPECT_NEAR(n->Position().x, 2.0f, 1e-3f);
}

TEST_F(RigidBodyTest, KinematicBodyIgnoresVelocityAndFollowsItsNode) {
  eng::Node* n = MakeBox("kinematic", Vec3(0), Vec3(1), Body::Kinematic);
  auto* rb = n->GetComponent<RigidBody>();
  rb->SetVelocity(Vec3(10, 0, 0));
  rb->AddVelocityChange(Vec3(10, 0, 0));
  Steps(5);
  EXPECT_EQ(n->Position(), Vec3(0));
  n->SetPosition(Vec3(0, 0, 3));
  Steps(1);
  EXPECT_NEAR(rb->Position().z, 3.0f, 1e-5f);
}

TEST_F(RigidBodyTest, MovingTheNodeOfASimulatedBodyTeleportsIt) {
  eng::Node* n = MakeBox("box", Vec3(0, 10, 0), Vec3(1), Body::Simulated);
  auto* rb = n->GetComponent<RigidBody>();
  Steps(10);
  // Taken before the move: about -1.96 after ten steps.
  const float fallSpeed = rb->Velocity().y;
  n->SetPosition(Vec3(20, 30, 0));
  Steps(1);
  EXPECT_NEAR(n->Position().x, 20.0f, 1e-4f);
  // Gravity first brings the speed to about -2.16, then the body moves by that for 0.02 s: 30 -
  // 0.043.
  EXPECT_NEAR(n->Position().y, 30.0f + (fallSpeed - 9.81f * 0.02f) * 0.02f, 1e-3f);
  // The velocity survives the teleport.
  EXPECT_LT(rb->Velocity().y, fallSpeed);
}

TEST_F(RigidBodyTest, BoxComesToRestOnStaticGround) {
  MakeBox("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), Body::None);
  eng::Node* box = MakeBox("box", Vec3(0, 2, 0), Vec3(1), Body::Simulated);
  // Three seconds are ample for a drop of 1.5. The ground's top is at y = 0, so the centre comes
  // to rest at half the box's height.
  Steps(150);
  EXPECT_NEAR(box->Position().y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(box->GetComponent<RigidBody>()->Velocity()), 0.0f, 0.05f);
}

TEST_F(RigidBodyTest, LayersThatDoNotCollideFallThrough) {
  eng::Layers::Define(8, "Ground");
  eng::Layers::Define(9, "Frag");
  // The names must be defined first, since loading skips names it does not know.
  ASSERT_TRUE(Physics().LoadCollisionMatrix(R"({"ignore": [["Ground", "Frag"]]})"));
  eng::Node* ground = MakeBox("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), Body::None);
  ground->SetLayer(8);
  eng::Node* frag = MakeBox("frag", Vec3(0, 2, 0), Vec3(1), Body::Simulated);
  frag->SetLayer(9);
  // Stays on the default layer and lands, which shows that the ground is solid for layers not
  // listed.
  eng::Node* other = MakeBox("other", Vec3(5, 2, 0), Vec3(1), Body::Simulated);
  Steps(100);
  EXPECT_LT(frag->Position().y, -5.0f);
  EXPECT_NEAR(other->Position().y, 0.5f, 0.03f);
}

TEST_F(RigidBodyTest, SwitchingKinematicOffStartsFromRest) {
  eng::Node* n = MakeBox("frag", Vec3(0, 5, 0), Vec3(1), Body::Kinematic);
  auto* rb = n->GetComponent<RigidBody>();
  // Moved as a kinematic body the step before it is let go: that motion must not carry over.
  Steps(1);
  // One unit in one step would be 50 m/s if the motion were kept.
  n->SetPosition(Vec3(0, 6, 0));
  Steps(1);
  rb->SetIsKinematic(false);
  EXPECT_EQ(rb->Velocity(), Vec3(0));
  rb->AddVelocityChange(Vec3(0, 4, 0));
  Steps(1);
  EXPECT_NEAR(rb->Velocity().y, 4.0f - 9.81f * 0.02f, 1e-3f);
  EXPECT_GT(n->Position().y, 6.0f);
}

TEST_F(RigidBodyTest, GravityAndDragSettings) {
  struct Case {
    const char* name;
    bool useGravity;
    float drag;
    float expectedX;  // after 1 s from 2 m/s along x
  };
  // With drag d the speed falls by 1 / (1 + d * 0.02) per step.
  float withDrag = 0.0f;
  // Slows first and then moves, as a step does; the total comes to about 1.26 instead of 2. The
  // counter i is a float because it shares its declaration with v.
  for (float v = 2.0f, i = 0; i < 50; ++i) {
    v /= 1.0f + 1.0f * 0.02f;
    withDrag += v * 0.02f;
  }
  const Case cases[] = {
      {"no drag", false, 0.0f, 2.0f},
      {"drag 1", false, 1.0f, withDrag},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::Node* n = MakeSphere("ball", Vec3(0, 10, 0), 0.5f, Body::Simulated);
    auto* rb = n->GetComponent<RigidBody>();
    rb->SetUseGravity(c.useGravity);
    rb->SetDrag(c.drag);
    rb->SetVelocity(Vec3(2, 0, 0));
    Steps(50);
    EXPECT_NEAR(n->Position().x, c.expectedX, 0.01f);
    EXPECT_NEAR(n->Position().y, 10.0f, 1e-4f);
    world.DestroyImmediate(n);
  }
}

TEST_F(RigidBodyTest, MoveRotationTurnsKinematicAndSimulatedBodies) {
  for (Body kind : {Body::Kinematic, Body::Simulated}) {
    SCOPED_TRACE(kind == Body::Kinematic ? "kinematic" : "simulated");
    eng::Node* n = MakeBox("blade", Vec3(0, 3, 0), Vec3(4, 0.2f, 0.2f), kind);
    auto* rb = n->GetComponent<RigidBody>();
    rb->SetUseGravity(false);
    const eng::Quat target = eng::Euler(0, 40, 0);
    rb->MoveRotation(target);
    // The body reports the new rotation at once; the node is checked after the step.
    EXPECT_LT(eng::Angle(rb->Rotation(), target), 0.01f);
    Steps(1);
    EXPECT_LT(eng::Angle(n->Rotation(), target), 0.05f);
    EXPECT_NEAR(n->Position().y, 3.0f, 1e-4f);
    world.DestroyImmediate(n);
  }
}

TEST_F(RigidBodyTest, FrozenRotationKeepsABoxUprightOnASlope) {
  eng::Node* slope = MakeBox("slope", Vec3(0, 0, 0), Vec3(20, 1, 20), Body::None);
  slope->SetRotation(eng::Euler(0, 0, 30));
  eng::Node* free = MakeBox("free", Vec3(-2, 3, 0), Vec3(1), Body::Simulated);
  eng::Node* frozen = MakeBox("frozen", Vec3(2, 4.5f, 0), Vec3(1), Body::Simulated);
  frozen->GetComponent<RigidBody>()->SetConstraints(eng::kFreezeRotation);
  // In 1.2 s both boxes reach the slope, where contact turns the free one; the frozen one must not
  // turn at all.
  Steps(60);
  EXPECT_GT(eng::Angle(free->Rotation(), eng::IdentityQuat()), 5.0f);
  EXPECT_LT(eng::Angle(frozen->Rotation(), eng::IdentityQuat()), 0.01f);
}

TEST_F(RigidBodyTest, CentreOfMassMovesTheBodyNotTheNode) {
  eng::Node* n = MakeBox("vehicle", Vec3(0, 5, 0), Vec3(1), Body::Simulated);
  auto* rb = n->GetComponent<RigidBody>();
  rb->SetUseGravity(false);
  rb->SetCenterOfMass(Vec3(0, -0.5f, 0));
  Steps(10);
  EXPECT_NEAR(glm::distance(n->Position(), Vec3(0, 5, 0)), 0.0f, 1e-4f);
  // The body's position must stay the node's origin, not the centre of mass half a unit below it.
  EXPECT_NEAR(glm::distance(rb->Position(), Vec3(0, 5, 0)), 0.0f, 1e-4f);
  // The shape stays where the node puts it.
  EXPECT_EQ(Physics().OverlapSphere(Vec3(0, 5.45f, 0), 0.01f).size(), 1u);
}

TEST_F(RigidBodyTest, ChildCollidersAreOneBody) {
  eng::Node* root = world.CreateNode("vehicle");
  root->SetPosition(Vec3(0, 5, 0));
  auto* rb = root->AddComponent<RigidBody>();
  root->AddComponent<eng::BoxCollider>();
  eng::Node* wing = MakeBox("wing", Vec3(2, 5, 0), Vec3(1), Body::None, false, root);
  Steps(25);
  // Both parts fall together, keeping their distance.
  EXPECT_NEAR(glm::distance(root->Position(), wing->Position()), 2.0f, 1e-4f);
  // 25 steps give a fall of about 1.3, from 5 to 3.7.
  EXPECT_LT(root->Position().y, 4.0f);
  EXPECT_EQ(wing->GetComponent<eng::Collider>()->AttachedRigidbody(), rb);

  // Without its body the child collider is static scenery.
  rb->SetEnabled(false);
  // By the end of this step the collider has lost its link to the disabled body.
  Steps(1);
  EXPECT_EQ(wing->GetComponent<eng::Collider>()->AttachedRigidbody(), nullptr);
}

TEST_F(RigidBodyTest, ReparentedColliderJoinsItsNewBody) {
  eng::Node* a = MakeBox("a", Vec3(0, 5, 0), Vec3(1), Body::Kinematic);
  eng::Node* b = MakeBox("b", Vec3(10, 5, 0), Vec3(1), Body::Kinematic);
  eng::Node* part = MakeBox("part", Vec3(2, 5, 0), Vec3(0.5f), Body::None, false, a);
  auto* collider = part->GetComponent<eng::Collider>();
  Steps(1);
  EXPECT_EQ(collider->AttachedRigidbody(), a->GetComponent<RigidBody>());
  // The part keeps its place in the world, (2, 5, 0), under the new parent, so raising b by 3 must
  // take it to (2, 8, 0).
  part->SetParent(b);
  Steps(1);
  EXPECT_EQ(collider->AttachedRigidbody(), b->GetComponent<RigidBody>());
  // It moves with its new body now.
  b->SetPosition(Vec3(10, 8, 0));
  Steps(1);
  EXPECT_EQ(Physics().OverlapSphere(Vec3(2, 8, 0), 0.1f).size(), 1u);
}

TEST_F(RigidBodyTest, KinematicBodyMovedByItsNodePushesSimulatedBodies) {
  MakeBox("ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), Body::None);
  eng::Node* crate = MakeBox("crate", Vec3(0, 0.5f, 0), Vec3(1), Body::Simulated);
  eng::Node* pusher = MakeBox("pusher", Vec3(-3, 0.5f, 0), Vec3(1, 1, 3), Body::Kinematic);
  Steps(20);
  // 50 moves of 0.06 take the pusher from -3 to 0 and its front face to 0.5. The crate's centre
  // must then be at about 1; the limit of 0.8 leaves room for some overlap in the contact.
  for (int i = 0; i < 50; ++i) {
    pusher->Translate(Vec3(0.06f, 0, 0), true);
    Steps(1);
  }
  EXPECT_NEAR(pusher->Position().x, 0.0f, 1e-3f);
  EXPECT_GT(crate->Position().x, 0.8f);
}

// Built without the fixture because it has to free its world. It repeats so that a later world can
// land on a freed address and must still start without physics.
TEST(PhysicsWorldLifetime, GoesWithItsWorld) {
  for (int i = 0; i < 3; ++i) {
    auto world = std::make_unique<eng::World>();
    // Find only looks; the physics world comes into being once physics components are added.
    EXPECT_EQ(eng::PhysicsWorld::Find(*world), nullptr);
    eng::Node* n = world->CreateNode("box");
    n->AddComponent<RigidBody>();
    n->AddComponent<eng::BoxCollider>();
    eng::PhysicsWorld* physics = eng::PhysicsWorld::Find(*world);
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(&eng::PhysicsWorld::Of(*world), physics);
    world->RunFrames(3, eng::Time::kFixedDeltaTime);
    // A world freed here may come back at the same address; it must not find this one's physics.
    world.reset();
  }
}

}  // namespace
}  // namespace physics_test
