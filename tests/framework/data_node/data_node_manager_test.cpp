/*
 * Tests the tree of named nodes: a path is split at dots or slashes, the nodes on the way are
 * found or created, and the last one holds a value of one type. Reads through GetNode and GetData
 * leave the tree as it is, while GetOrAddNode and SetData create what is missing. Bad paths and
 * names are refused with a logged error. A node remembers its parent, and its full name is joined
 * with dots whichever separator was used to create it.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "framework/data_node/data_node_manager.h"

namespace {

TEST(DataNodeManager, DotsAndSlashesNameTheSameNodes) {
  fw::DataNodeManager tree;
  // Creates three nodes, Player, Stats and Kills, from a path that mixes both separators.
  fw::DataNode* node = tree.GetOrAddNode("Player.Stats/Kills");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Name(), "Kills");
  EXPECT_EQ(node->FullName(), "Player.Stats.Kills");
  for (const char* path : {"Player.Stats.Kills", "Player/Stats/Kills", "Player/Stats.Kills"}) {
    EXPECT_EQ(tree.GetNode(path), node) << path;
    EXPECT_EQ(tree.GetOrAddNode(path), node) << path;
  }
  // Shows that the other spellings found the existing branch and did not add a second one.
  EXPECT_EQ(tree.Root()->ChildCount(), 1u);
  EXPECT_EQ(tree.GetNode(""), tree.Root());
}

TEST(DataNodeManager, InvalidPathsAreRefusedWithAnError) {
  fw::DataNodeManager tree;
  // In each of these a separator has nothing before it, after it or between it and the next one,
  // which would mean a node without a name.
  for (const char* path : {"A..B", ".A", "A.", "A//B", "/", "A/"}) {
    eng::LogCapture log;
    EXPECT_EQ(tree.GetOrAddNode(path), nullptr) << path;
    EXPECT_FALSE(tree.SetData(path, 1)) << path;
    EXPECT_EQ(tree.GetNode(path), nullptr) << path;
    EXPECT_TRUE(log.Contains("is invalid", eng::LogLevel::Error)) << path;
  }
  // "A..B" starts with a valid part, yet no node A is left behind: a refused path must not create
  // part of a branch.
  EXPECT_EQ(tree.Root()->ChildCount(), 0u);
}

TEST(DataNodeManager, GetDataReadsTheValueOfItsTypeOrTheFallbackAndCreatesNothing) {
  fw::DataNodeManager tree;
  EXPECT_EQ(tree.GetData<int>("Score.Best"), 0);
  EXPECT_EQ(tree.GetData<int>("Score.Best", -1), -1);
  EXPECT_EQ(tree.GetNode("Score"), nullptr);

  ASSERT_TRUE(tree.SetData("Score.Best", 12));
  EXPECT_EQ(tree.GetData<int>("Score.Best"), 12);
  EXPECT_EQ(tree.GetData<float>("Score.Best", 2.5f), 2.5f);  // an int is not read as a float
  EXPECT_EQ(tree.GetData<std::string>("Score.Best", "none"), "none");
  EXPECT_EQ(tree.GetData<int>("Score", -1), -1);  // a node on the way holds nothing

  // A string literal is stored as a std::string. The new value replaces the int together with its
  // type, so reading an int now gives the fallback.
  ASSERT_TRUE(tree.SetData("Score.Best", "twelve"));
  EXPECT_EQ(tree.GetData<std::string>("Score.Best"), "twelve");
  EXPECT_EQ(tree.GetData<int>("Score.Best", -1), -1);
  ASSERT_TRUE(tree.SetData("Flags.Seen", true));
  EXPECT_TRUE(tree.GetData<bool>("Flags.Seen"));
}

TEST(DataNodeManager, RemovingANodeTakesItsSubtreeButNotItsSiblings) {
  fw::DataNodeManager tree;
  tree.SetData("A.B.C", 1);
  tree.SetData("A.B.D", 2);
  tree.SetData("A.E", 3);
  // Takes B with its children C and D. A stays, because its other child E still hangs from it.
  EXPECT_TRUE(tree.RemoveNode("A/B"));
  EXPECT_EQ(tree.GetNode("A.B"), nullptr);
  EXPECT_EQ(tree.GetNode("A.B.C"), nullptr);
  EXPECT_EQ(tree.GetData<int>("A.E"), 3);
  EXPECT_FALSE(tree.RemoveNode("A.B"));
  EXPECT_FALSE(tree.RemoveNode("Missing.Node"));

  eng::LogCapture log;
  EXPECT_FALSE(tree.RemoveNode(""));
  EXPECT_TRUE(log.Contains("root", eng::LogLevel::Error));
  EXPECT_EQ(tree.GetData<int>("A.E"), 3);
}

TEST(DataNodeManager, ClearEmptiesTheTreeAndItCanBeFilledAgain) {
  fw::DataNodeManager tree;
  tree.SetData("", 5);
  tree.SetData("A.B", 1);
  // Clearing also drops the value held by the root, but the root itself remains and can take new
  // children.
  tree.Clear();
  EXPECT_EQ(tree.Root()->ChildCount(), 0u);
  EXPECT_FALSE(tree.Root()->HasData());
  EXPECT_EQ(tree.GetData<int>("A.B", -1), -1);
  tree.SetData("A.B", 2);
  EXPECT_EQ(tree.GetData<int>("A.B"), 2);
}

TEST(DataNode, ChildrenKeepTheirOrderAndNamesMustBePlain) {
  fw::DataNodeManager tree;
  fw::DataNode* parent = tree.GetOrAddNode("Level");
  for (const char* name : {"c", "a", "b"}) parent->GetOrAddChild(name);
  ASSERT_EQ(parent->ChildCount(), 3u);
  // GetChild takes an index or a name, and size_t{} makes clear that the index form is meant.
  // Children keep the order in which they were added, c, a, b, and an index past the end gives
  // null.
  EXPECT_EQ(parent->GetChild(size_t{0})->Name(), "c");
  EXPECT_EQ(parent->GetChild(size_t{2})->Name(), "b");
  EXPECT_EQ(parent->GetChild(size_t{3}), nullptr);
  EXPECT_EQ(parent->GetChild("a")->Parent(), parent);

  eng::LogCapture log;
  // A child name may not contain a separator: a path lookup would read "x.y" as two nodes and
  // never reach such a child.
  EXPECT_EQ(parent->GetOrAddChild("x.y"), nullptr);
  EXPECT_EQ(parent->GetOrAddChild(""), nullptr);
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
  EXPECT_EQ(parent->ChildCount(), 3u);

  parent->SetData(4);
  // Removes only the value; the node stays in the tree and reads give the fallback again.
  parent->ClearData();
  EXPECT_FALSE(parent->HasData());
  EXPECT_EQ(parent->GetData<int>(-1), -1);
}

}  // namespace
