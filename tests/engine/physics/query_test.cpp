/*
 * Checks overlap and sphere cast queries against colliders placed by the fixture: which ones are
 * found, in what order and with what hit data. Only one test runs a step. The others query right
 * after building or changing nodes, so a query has to bring the physics side up to date by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using eng::Collider;
using eng::Layers;

class QueryTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    Layers::Define(8, "Stone");
    Layers::Define(9, "Frag");
  }

  // Compares nodes rather than colliders, as the fixture's helpers hand out nodes.
  static bool Has(const std::vector<Collider*>& found, const eng::Node* n) {
    return std::any_of(found.begin(), found.end(), [&](Collider* c) { return &c->GetNode() == n; });
  }
};

TEST_F(QueryTest, OverlapSphereFiltersByLayerAndHitsTriggers) {
  eng::Node* stone = MakeBox("stone", Vec3(1, 0, 0), Vec3(1), Body::None);
  stone->SetLayer(8);
  eng::Node* frag = MakeBox("frag", Vec3(-1, 0, 0), Vec3(0.2f), Body::Kinematic, true);
  frag->SetLayer(9);
  eng::Node* far = MakeBox("far stone", Vec3(10, 0, 0), Vec3(1), Body::None);
  far->SetLayer(8);

  struct Case {
    const char* name;
    eng::LayerMask mask;
    bool stone;
    bool frag;
  };
  const Case cases[] = {
      {"everything", Layers::kEverything, true, true},
      {"stone", Layers::Mask({"Stone"}), true, false},
      {"frag", Layers::Mask({"Frag"}), false, true},
      {"default only", Layers::Bit(0), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sphere reaches from x = -1 to 1: the frag's near face is at -0.9, the stone's at 0.5,
    // the far stone's at 9.5.
    const auto found = eng::Physics::OverlapSphere(world, Vec3(0), 1.0f, c.mask);
    EXPECT_EQ(Has(found, stone), c.stone);
    EXPECT_EQ(Has(found, frag), c.frag);
    EXPECT_FALSE(Has(found, far));
  }
}

TEST_F(QueryTest, DisabledColliderIsNotFound) {
  eng::Node* stone = MakeBox("stone", Vec3(0), Vec3(1), Body::None);
  auto* collider = stone->GetComponent<Collider>();
  // Shows that the box can be found at all; without this the empty results below would prove
  // nothing.
  ASSERT_EQ(Physics().OverlapSphere(Vec3(0), 0.5f).size(), 1u);
  collider->SetEnabled(false);
  EXPECT_TRUE(Physics().OverlapSphere(Vec3(0), 0.5f).empty());
  EXPECT_TRUE(Physics().SphereCastAll(Vec3(-5, 0, 0), 0.5f, Vec3(1, 0, 0), 10.0f).empty());
  // Enabled again so that the inactive node alone explains the next empty result.
  collider->SetEnabled(true);
  stone->SetActive(false);
  EXPECT_TRUE(Physics().OverlapSphere(Vec3(0), 0.5f).empty());
}

TEST_F(QueryTest, QueriesSeeNodesMovedSinceTheLastStep) {
  eng::Node* stone = MakeBox("stone", Vec3(0), Vec3(1), Body::None);
  eng::Node* frag = MakeBox("frag", Vec3(0), Vec3(1), Body::Kinematic);
  Steps(1);
  // No step follows these moves, so the queries themselves must pick them up, for a static
  // collider as well as a kinematic one.
  stone->SetPosition(Vec3(20, 0, 0));
  frag->SetPosition(Vec3(-20, 0, 0));
  EXPECT_TRUE(Physics().OverlapSphere(Vec3(0), 1.0f).empty());
  EXPECT_EQ(Physics().OverlapSphere(Vec3(20, 0, 0), 1.0f).size(), 1u);
  EXPECT_EQ(Physics().OverlapSphere(Vec3(-20, 0, 0), 1.0f).size(), 1u);
}

TEST_F(QueryTest, ShapesFollowScaleCentreAndAxis) {
  struct Case {
    const char* name;
    Vec3 probe;
    bool hit;
  };
  // A box of size 1 at scale (4, 1, 1) reaches x = 2; a capsule along x reaches x = 1.5 but only y = 0.5.
  eng::Node* box = MakeBox("box", Vec3(0, 0, 0), Vec3(1), Body::None);
  box->SetLocalScale(Vec3(4, 1, 1));
  eng::Node* capsuleNode = world.CreateNode("capsule");
  capsuleNode->SetPosition(Vec3(0, 10, 0));
  auto* capsule = capsuleNode->AddComponent<eng::CapsuleCollider>();
  capsule->SetDirection(eng::CapsuleCollider::Direction::X);
  capsule->SetRadius(0.5f);
  capsule->SetHeight(3.0f);
  eng::Node* sphereNode = MakeSphere("sphere", Vec3(0, 20, 0), 0.5f, Body::None);
  // The offset is local, so the node's y scale of 2 doubles it along with the radius.
  sphereNode->GetComponent<eng::SphereCollider>()->SetCenter(Vec3(0, 1, 0));
  sphereNode->SetLocalScale(Vec3(1, 2, 1));  // centre at y = 22, radius 1

  const Case cases[] = {
      {"box end on x", Vec3(1.95f, 0, 0), true},
      {"past box end", Vec3(2.05f, 0, 0), false},
      {"box is thin on y", Vec3(0, 0.55f, 0), false},
      {"capsule end on its axis", Vec3(1.45f, 10, 0), true},
      {"past capsule end", Vec3(1.55f, 10, 0), false},
      {"beside capsule", Vec3(0, 10.55f, 0), false},
      {"scaled sphere top", Vec3(0, 22.95f, 0), true},
      {"above scaled sphere", Vec3(0, 23.05f, 0), false},
      {"sphere without its centre offset", Vec3(0, 20, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a radius of 0.01, the probe at x = 1.95 lies in the box that ends at 2, while at 2.05
    // it reaches back only to 2.04.
    EXPECT_EQ(!Physics().OverlapSphere(c.probe, 0.01f).empty(), c.hit);
  }

  // Changes after creation apply too.
  capsule->SetDirection(eng::CapsuleCollider::Direction::Y);
  // Upright, the capsule spans y = 8.5 to 11.5 but only 0.5 to the side.
  EXPECT_TRUE(Physics().OverlapSphere(Vec3(0, 11.45f, 0), 0.01f).size() == 1u);
  EXPECT_TRUE(Physics().OverlapSphere(Vec3(1.45f, 10, 0), 0.01f).empty());
}

TEST_F(QueryTest, SphereCastAllReturnsEveryHitNearestFirst) {
  eng::Node* near = MakeBox("near", Vec3(3, 0, 0), Vec3(1), Body::None);
  eng::Node* far = MakeBox("far", Vec3(6, 0, 0), Vec3(1), Body::Simulated, false);
  far->GetComponent<eng::RigidBody>()->SetUseGravity(false);
  eng::Node* inside = MakeBox("inside", Vec3(0), Vec3(1), Body::Kinematic, true);
  MakeBox("beyond", Vec3(12, 0, 0), Vec3(1), Body::None);
  MakeBox("aside", Vec3(3, 3, 0), Vec3(1), Body::None);

  // The length of the direction, here 2, does not scale the range of 8 or the distances. The box
  // beyond would be touched only after 11.25, and the one aside begins at y = 2.5, above the
  // sphere's reach of 0.25.
  const auto hits = Physics().SphereCastAll(Vec3(0), 0.25f, Vec3(2, 0, 0), 8.0f);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(&hits[0].collider->GetNode(), inside);
  // The sphere starts inside this box, which counts as a hit at distance 0; being a trigger does
  // not hide it.
  EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
  EXPECT_EQ(hits[0].rigidbody, inside->GetComponent<eng::RigidBody>());
  EXPECT_EQ(&hits[1].collider->GetNode(), near);
  // The distance is how far the sphere's centre travels until it touches: 3 less half the box and
  // the radius, 2.25. The contact point lies on the box's face at 2.5.
  EXPECT_NEAR(hits[1].distance, 3.0f - 0.5f - 0.25f, 0.02f);
  EXPECT_NEAR(hits[1].point.x, 2.5f, 0.02f);
  EXPECT_NEAR(hits[1].normal.x, -1.0f, 0.02f);
  EXPECT_EQ(hits[1].rigidbody, nullptr);
  EXPECT_EQ(&hits[2].collider->GetNode(), far);
  EXPECT_NEAR(hits[2].distance, 6.0f - 0.5f - 0.25f, 0.02f);
  EXPECT_EQ(hits[2].rigidbody, far->GetComponent<eng::RigidBody>());

  const auto frags = Physics().SphereCastAll(Vec3(0), 0.25f, Vec3(1, 0, 0), 8.0f, Layers::Mask({"Frag"}));
  EXPECT_TRUE(frags.empty());
  // The new layer counts from the next query on, with no step between.
  inside->SetLayer(9);
  const auto onlyFrag = Physics().SphereCastAll(Vec3(0), 0.25f, Vec3(1, 0, 0), 8.0f, Layers::Mask({"Frag"}));
  ASSERT_EQ(onlyFrag.size(), 1u);
  EXPECT_EQ(&onlyFrag[0].collider->GetNode(), inside);
}

TEST_F(QueryTest, SphereCastEdgeCases) {
  MakeBox("box", Vec3(0), Vec3(1), Body::None);
  // A negative distance is the sphere where it stands.
  EXPECT_EQ(Physics().SphereCastAll(Vec3(0.6f, 0, 0), 0.2f, Vec3(1, 0, 0), -0.5f).size(), 1u);
  // The sphere reaches back to 1.8 only, while the box ends at 0.5.
  EXPECT_TRUE(Physics().SphereCastAll(Vec3(2, 0, 0), 0.2f, Vec3(1, 0, 0), -0.5f).empty());
  // Casting away from a box does not find it; towards it, a ray (radius 0) does.
  EXPECT_TRUE(Physics().SphereCastAll(Vec3(2, 0, 0), 0.2f, Vec3(1, 0, 0), 5.0f).empty());
  EXPECT_EQ(Physics().SphereCastAll(Vec3(2, 0, 0), 0.0f, Vec3(-1, 0, 0), 5.0f).size(), 1u);

  // Capture starts here so that it counts the zero direction alone, which gives no hits and one
  // warning.
  eng::LogCapture log;
  EXPECT_TRUE(Physics().SphereCastAll(Vec3(2, 0, 0), 0.2f, Vec3(0), 5.0f).empty());
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
}

TEST_F(QueryTest, CompoundBodyPartsAreFoundOneByOne) {
  eng::Node* root = MakeBox("vehicle", Vec3(0), Vec3(1), Body::Kinematic);
  eng::Node* wing = MakeBox("wing", Vec3(3, 0, 0), Vec3(1), Body::None, false, root);
  wing->SetLayer(9);
  const auto found = Physics().OverlapSphere(Vec3(3, 0, 0), 0.2f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(&found[0]->GetNode(), wing);
  // The hit names the part's own node, while the body is the parent's.
  EXPECT_EQ(found[0]->AttachedRigidbody(), root->GetComponent<eng::RigidBody>());
  // The mask is tested against each part's own layer: the root box is not on layer 9, though its
  // wing is.
  EXPECT_TRUE(Physics().OverlapSphere(Vec3(0), 0.2f, Layers::Mask({"Frag"})).empty());
  // The whole body moves with its node, its parts with it; the next query sees the move at once.
  root->SetPosition(Vec3(0, 0, 5));
  EXPECT_EQ(Physics().OverlapSphere(Vec3(3, 0, 5), 0.2f).size(), 1u);
  EXPECT_TRUE(Physics().OverlapSphere(Vec3(3, 0, 0), 0.2f).empty());
  // And a move after that query, within the same frame, is seen by the one after it.
  root->SetPosition(Vec3(0, 0, -5));
  // The wing's face is now at z = -5.5, so the sphere touches it after 2.3. The cast ends at z =
  // -3, short of both earlier places.
  EXPECT_EQ(Physics().SphereCastAll(Vec3(3, 0, -8), 0.2f, Vec3(0, 0, 1), 5.0f).size(), 1u);
}

}  // namespace
}  // namespace physics_test
