/*
 * Checks tag searches over a small tree of nodes that is built anew for each test. The
 * single-result searches visit inactive nodes and keep the last match, while the list search
 * leaves out inactive nodes and everything under them. All of them count the start node itself as
 * a candidate.
 */
#include "game/entities/transform_extension.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"

namespace {

using game::TransformExtension;

// root
//   a (Shooter)
//     a1 (FirePoint)
//   b (inactive)
//     b1 (FirePoint)
//   c
//     c1 (Shooter)
//       c11 (FirePoint)
class TransformExtensionTest : public ::testing::Test {
 protected:
  TransformExtensionTest() {
    root = world.CreateNode("root");
    a = root->CreateChild("a");
    a->SetTag("Shooter");
    a1 = a->CreateChild("a1");
    a1->SetTag("FirePoint");
    b = root->CreateChild("b");
    b1 = b->CreateChild("b1");
    b1->SetTag("FirePoint");
    c = root->CreateChild("c");
    c1 = c->CreateChild("c1");
    c1->SetTag("Shooter");
    c11 = c1->CreateChild("c11");
    c11->SetTag("FirePoint");
    // Only b is switched off, but b1 below it drops out of the list search as well.
    b->SetActive(false);
  }

  eng::World world;
  eng::Node *root, *a, *a1, *b, *b1, *c, *c1, *c11;
};

TEST_F(TransformExtensionTest, FindWithTagTakesTheLastMatchInactiveIncluded) {
  // Both a and c1 carry this tag; c1 comes later in the tree and wins.
  EXPECT_EQ(TransformExtension::FindWithTag(root, "Shooter"), c1);
  EXPECT_EQ(TransformExtension::FindWithTag(root, "FirePoint"), c11);
  EXPECT_EQ(TransformExtension::FindWithTag(b, "FirePoint"), b1);  // inactive subtree searched
  EXPECT_EQ(TransformExtension::FindWithTag(root, "Nothing"), nullptr);
  EXPECT_EQ(TransformExtension::FindWithTag(nullptr, "Shooter"), nullptr);
}

TEST_F(TransformExtensionTest, TaggedRootIsTakenWithoutItsDescendants) {
  // c now matches, and so does c11 beneath it. The search stops descending at c, so c11 does not
  // replace it.
  c->SetTag("FirePoint");
  EXPECT_EQ(TransformExtension::FindWithTag(c, "FirePoint"), c);
  EXPECT_EQ(TransformExtension::FindWithTag(root, "FirePoint"), c);
  EXPECT_EQ(TransformExtension::FindWithTag(a, "Shooter"), a);
}

// The result is an in-out argument, written only on a match, so a caller's earlier value survives
// a search that finds nothing.
TEST_F(TransformExtensionTest, FindNodeByTagKeepsTheResultWhenNothingMatches) {
  eng::Node* result = a;
  TransformExtension::FindNodeByTag(root, "Nothing", result);
  EXPECT_EQ(result, a);
  TransformExtension::FindNodeByTag(c, "FirePoint", result);
  EXPECT_EQ(result, c11);
}

TEST_F(TransformExtensionTest, FindChildrenWithTagSkipsInactiveNodes) {
  // Matches come in tree order; b1 is absent because its parent is inactive.
  EXPECT_EQ(TransformExtension::FindChildrenWithTag(root, "FirePoint"), (std::vector<eng::Node*>{a1, c11}));
  EXPECT_EQ(TransformExtension::FindChildrenWithTag(root, "Shooter"), (std::vector<eng::Node*>{a, c1}));
  EXPECT_EQ(TransformExtension::FindChildrenWithTag(c1, "Shooter"), (std::vector<eng::Node*>{c1}));  // root included
  EXPECT_TRUE(TransformExtension::FindChildrenWithTag(b, "FirePoint").empty());
  EXPECT_TRUE(TransformExtension::FindChildrenWithTag(nullptr, "FirePoint").empty());
  c1->SetActive(false);
  EXPECT_EQ(TransformExtension::FindChildrenWithTag(root, "FirePoint"), (std::vector<eng::Node*>{a1}));
}

}  // namespace
