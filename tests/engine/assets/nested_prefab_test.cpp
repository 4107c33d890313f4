/*
 * Checks prefabs that use other prefabs by name: overriding and adding to a nested tree, resolving
 * references across its border, reporting errors inside it and refusing cycles. Add parses text
 * into a map by name, and Build instantiates one entry with a resolver that looks the others up in
 * that map. Nested names are looked up while building, so files can be added in any order, even
 * when they refer to each other, as long as they are there before Build.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/assets/prefab_instantiator.h"
#include "engine/core/log.h"
#include "prefab_test_components.h"

namespace {

using eng::Node;
using namespace prefab_test;

// Prefabs by name from strings, as a resolver reads them.
class NestedPrefab : public ::testing::Test {
 protected:
  void SetUp() override { RegisterAll(registry); }

  // The name is both the key that "prefab" fields use and the stem of the file name seen in
  // messages. Adding a name again replaces the earlier prefab. A failed ASSERT here leaves this
  // helper but not the calling test.
  void Add(const std::string& name, std::string_view text) {
    files[name] = eng::Prefab::Parse(text, name + ".prefab");
    ASSERT_NE(files[name], nullptr);
  }
  Node* Build(const std::string& name) {
    // An unknown name gives null, which is how the instantiator learns that there is no such
    // prefab.
    eng::PrefabInstantiator instantiator(registry, [this](std::string_view n) -> std::shared_ptr<const eng::Prefab> {
      auto it = files.find(std::string(n));
      return it == files.end() ? nullptr : it->second;
    });
    // The outer prefab must have been added: `at` throws for a missing name.
    return instantiator.Instantiate(*files.at(name), world);
  }

  eng::World world;
  eng::ComponentRegistry registry;
  std::map<std::string, std::shared_ptr<const eng::Prefab>> files;
};

TEST_F(NestedPrefab, NestedTreeStandsInPlaceWithTheNodesOverridesAndAdditions) {
  Add("Turret", R"({ "name": "Turret", "position": [0, 1, 0], "tag": "Shooter",
    "components": [ { "type": "Linker", "target": "Barrel/FirePoint" } ],
    "children": [ { "name": "Barrel", "children": [ { "name": "FirePoint" } ] } ] })");
  // The first use sets a name and position and adds a component and a child; the second gives no
  // name, so the nested file's own has to show.
  Add("Vehicle", R"({ "name": "Vehicle",
    "components": [ { "type": "Linker", "target": "Weapon/Barrel/FirePoint", "points": ["Weapon/Sight"] } ],
    "children": [
      { "name": "Weapon", "prefab": "Turret", "position": [0, 2, 0],
        "components": [ { "type": "BoxCollider" } ], "children": [ { "name": "Sight" } ] },
      { "prefab": "Turret", "active": false }
    ] })");
  Node* root = Build("Vehicle");
  ASSERT_NE(root, nullptr);

  Node* weapon = root->Find("Weapon");
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->Tag(), "Shooter");                      // kept from the nested file
  EXPECT_EQ(weapon->LocalPosition(), eng::Vec3(0, 2, 0));   // put over it by the outer node
  EXPECT_NE(weapon->GetComponent<BoxCollider>(), nullptr);  // added by the outer node
  ASSERT_EQ(weapon->ChildCount(), 2u);                      // Barrel, then the added Sight
  // The nested Linker wrote "Barrel/FirePoint", a path from the turret's root. Looked up from
  // Vehicle it would find nothing, since Barrel isn't a direct child there.
  EXPECT_EQ(weapon->GetComponent<Linker>()->target.Get(), weapon->Find("Barrel/FirePoint"));  // nested root

  auto* outer = root->GetComponent<Linker>();
  // The outer Linker reaches the same node from Vehicle's root, through the name "Weapon" that
  // replaced "Turret".
  EXPECT_EQ(outer->target.Get(), weapon->Find("Barrel/FirePoint"));
  EXPECT_EQ(outer->points, std::vector<Node*>{weapon->Find("Sight")});

  // The second use keeps the nested file's name and takes the outer flag.
  Node* second = root->Child(1);
  EXPECT_EQ(second->Name(), "Turret");
  EXPECT_FALSE(second->ActiveSelf());
  EXPECT_EQ(second->GetComponent<Linker>()->target.Get(), second->Find("Barrel/FirePoint"));
  // Both turrets hold the same Linker, but the inactive one must not wake.
  EXPECT_EQ(weapon->GetComponent<Linker>()->awakes, 1);
  EXPECT_EQ(second->GetComponent<Linker>()->awakes, 0);
}

TEST_F(NestedPrefab, ErrorInsideANestedFileNamesThatFileAndDropsTheOuterTree) {
  // The scale has two numbers where three are needed. Add still succeeds, because field values are
  // checked when the tree is built.
  Add("Turret", R"({ "name": "Turret", "children": [ { "name": "Barrel", "scale": [1, 1] } ] })");
  Add("Vehicle", R"({ "name": "Vehicle", "children": [ { "name": "Weapon", "prefab": "Turret" } ] })");
  eng::LogCapture log;
  EXPECT_EQ(Build("Vehicle"), nullptr);
  // The node path starts at the nested file's own root, so it reads 'Turret/Barrel' and not
  // 'Vehicle/Weapon/Barrel'.
  EXPECT_TRUE(
      log.Contains("Turret.prefab: node 'Turret/Barrel', field 'scale': expected 3 numbers", eng::LogLevel::Error));
  EXPECT_EQ(world.RootCount(), 0u);
}

TEST_F(NestedPrefab, PrefabThatNestsItselfIsRefused) {
  Add("A", R"({ "name": "A", "children": [ { "name": "ToB", "prefab": "B" } ] })");
  Add("B", R"({ "name": "B", "children": [ { "name": "ToA", "prefab": "A" } ] })");
  eng::LogCapture log;
  EXPECT_EQ(Build("A"), nullptr);
  // The error is laid to B, the file whose node closes the circle, and the chain lists the files
  // from the outermost one to the repeat.
  EXPECT_TRUE(log.Contains("B.prefab: node 'B/ToA': prefab 'A' nests itself (A.prefab -> B.prefab -> A.prefab)",
                           eng::LogLevel::Error));
  EXPECT_EQ(world.RootCount(), 0u);
}

TEST_F(NestedPrefab, FileWhoseRootIsANestedPrefabBuildsAVariant) {
  Add("Turret", R"({ "name": "Turret", "active": false, "children": [ { "name": "Barrel" } ] })");
  // The root node itself is the nested prefab, and its "active": true has to win over the false in
  // Turret.
  Add("BigTurret", R"({ "name": "BigTurret", "prefab": "Turret", "scale": [2, 2, 2], "active": true })");
  Node* root = Build("BigTurret");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), "BigTurret");
  EXPECT_TRUE(root->ActiveInHierarchy());
  EXPECT_EQ(root->LocalScale(), eng::Vec3(2.0f));
  EXPECT_NE(root->Find("Barrel"), nullptr);
  // One root means that Turret's root became the variant's root and wasn't built beside or under
  // it.
  EXPECT_EQ(world.RootCount(), 1u);
}

}  // namespace
