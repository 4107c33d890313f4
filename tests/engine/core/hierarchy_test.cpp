/*
 * Checks the node tree and its transforms on small worlds built by hand. The first half covers
 * lookups by path, component type and tag, reparenting and the active state passed down to
 * children; the second covers rotation conventions and poses. Nothing here steps the world, so
 * every result must be visible right after the call that causes it.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

using eng::Node;
using eng::Vec3;
using eng::World;

struct Marker : eng::Component {
  int value = 0;
};
struct Other : eng::Component {};

// Compares each axis with an absolute tolerance, since rotations leave small rounding errors.
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Hierarchy, FindByPathIncludesInactiveNodes) {
  World world;
  Node* root = world.CreateNode("Vehicle");
  Node* trails = root->CreateChild("Trails");
  trails->SetActive(false);
  // Created under an inactive parent, so the whole path below the root is inactive.
  Node* spark = trails->CreateChild("SparkFX");
  EXPECT_EQ(root->Find("Trails/SparkFX"), spark);
  EXPECT_EQ(root->Find("Trails/Missing"), nullptr);
  // A search from the world starts with the root's name, while Node::Find starts below the node it
  // is called on.
  EXPECT_EQ(world.FindNode("Vehicle/Trails/SparkFX"), spark);
  EXPECT_EQ(spark->Path(), "Vehicle/Trails/SparkFX");
}

TEST(Hierarchy, ComponentLookupsRespectInactiveFlag) {
  World world;
  Node* root = world.CreateNode("root");
  Node* a = root->CreateChild("a");
  Node* b = a->CreateChild("b");
  auto* hidden = b->AddComponent<Marker>();
  // Only a is switched off. The component on b is hidden through its ancestor, though b's own flag
  // is still set.
  a->SetActive(false);

  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), hidden);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 1u);

  auto* top = root->AddComponent<Marker>();
  // The search includes the node it starts from, so the root's own component is found.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), top);
  // With inactive nodes included, b itself matches first; without them the search climbs past b
  // and a to the root.
  EXPECT_EQ(b->GetComponentInParent<Marker>(true), hidden);
  EXPECT_EQ(b->GetComponentInParent<Marker>(), top);
  EXPECT_EQ(b->GetComponentInParent<Other>(true), nullptr);
}

TEST(Hierarchy, FindWithTagSkipsInactive) {
  World world;
  Node* root = world.CreateNode("root");
  Node* drum = root->CreateChild("drum");
  drum->SetTag("Grind");
  Node* off = root->CreateChild("off");
  off->SetTag("Grind");
  off->SetActive(false);
  EXPECT_EQ(world.FindWithTag("Grind"), drum);
  EXPECT_EQ(world.FindNodesWithTag("Grind").size(), 1u);
}

TEST(Hierarchy, ReparentingKeepsWorldPoseOrLocal) {
  World world;
  Node* parent = world.CreateNode("parent");
  parent->SetPosition({10, 0, 0});
  parent->SetRotation(eng::Euler(0, 90, 0));
  parent->SetLocalScale(Vec3(2.0f));
  Node* child = world.CreateNode("child");
  child->SetPosition({10, 0, 5});

  // Keeping the world pose means new local values: the child ends at local (-2.5, 0, 0) with scale
  // 0.5, which undoes the parent's turn and its scale of 2.
  child->SetParent(parent, true);
  ExpectNear(child->Position(), {10, 0, 5});
  ExpectNear(child->LossyScale(), {1, 1, 1});

  Node* other = world.CreateNode("other");
  other->SetLocalPosition({0, 0, 1});
  other->SetParent(parent, false);
  // Local (0,0,1) under a parent turned 90 degrees right and scaled 2 lies 2 m to its right.
  ExpectNear(other->Position(), {12, 0, 0});
}

TEST(Hierarchy, RefusesCycles) {
  World world;
  Node* a = world.CreateNode("a");
  Node* b = a->CreateChild("b");
  // Refused without any change: b stays the child and a stays a root.
  a->SetParent(b);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), a);
}

TEST(Hierarchy, DeactivatingParentDeactivatesSubtree) {
  World world;
  Node* a = world.CreateNode("a");
  Node* b = a->CreateChild("b");
  Node* c = b->CreateChild("c");
  // c has its own flag cleared, so switching a off and on again must not bring it back.
  c->SetActive(false);
  a->SetActive(false);
  EXPECT_FALSE(b->ActiveInHierarchy());
  a->SetActive(true);
  EXPECT_TRUE(b->ActiveInHierarchy());
  EXPECT_FALSE(c->ActiveInHierarchy());
}

TEST(Transform, EulerRoundTripAndAxes) {
  const Vec3 cases[] = {{0, 0, 0}, {30, 45, 10}, {10, 200, 350}, {80, 10, 0}};
  for (const Vec3& e : cases) {
    Vec3 back = eng::EulerAngles(eng::Euler(e));
    eng::Quat q1 = eng::Euler(e), q2 = eng::Euler(back);
    // Compares the rotations and not the angles, because several sets of Euler angles describe the
    // same rotation.
    EXPECT_LT(eng::Angle(q1, q2), 0.05f) << e.x << "," << e.y << "," << e.z;
  }
  // Yaw 90 turns forward (+Z) to the right (+X).
  ExpectNear(eng::Euler(0, 90, 0) * eng::kForward, {1, 0, 0});
  // Positive pitch looks down.
  EXPECT_LT((eng::Euler(30, 0, 0) * eng::kForward).y, 0.0f);
}

TEST(Transform, LookAtPointsForwardAtTarget) {
  World world;
  Node* n = world.CreateNode("cam");
  n->SetPosition({0, 10, -10});
  n->LookAt({0, 0, 0});
  // The direction is the target minus the position: (0, 0, 0) - (0, 10, -10) = (0, -10, 10).
  ExpectNear(n->Forward(), glm::normalize(Vec3(0, -10, 10)));
  EXPECT_GT(n->Up().y, 0.0f);
  ExpectNear(n->Right(), {1, 0, 0});
}

TEST(Transform, VersionGrowsForDescendants) {
  World world;
  Node* a = world.CreateNode("a");
  Node* b = a->CreateChild("b");
  unsigned before = b->TransformVersion();
  (void)b->Position();
  // b was read just before this, so a world position remembered from that read would now be stale.
  a->SetPosition({1, 2, 3});
  EXPECT_GT(b->TransformVersion(), before);
  ExpectNear(b->Position(), {1, 2, 3});
  // b has no rotation or scale, so the result is the plain difference (1, 2, 4) - (1, 2, 3).
  ExpectNear(b->InverseTransformPoint({1, 2, 4}), {0, 0, 1});
}

}  // namespace
