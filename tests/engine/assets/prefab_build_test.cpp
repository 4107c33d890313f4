/*
 * Checks what a well-formed prefab turns into: node names, transforms, layers, tags and flags,
 * component fields, references, the moment hooks run, and the parent it goes under. The fixture
 * defines a layer, registers the test components, and has Build parse a text and instantiate it
 * into its world. The Linker component records what it saw when it woke, which lets a test check
 * the order of building, resolving and activation after the fact. Misspelled keys and a repeated
 * component name are covered too, the first being a warning and the second a refusal.
 */
#include <gtest/gtest.h>

#include "engine/assets/prefab_instantiator.h"
#include "engine/core/log.h"
#include "prefab_test_components.h"

namespace {

using eng::Node;
using eng::Vec3;
using namespace prefab_test;

class PrefabBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    // The layer table is static, not part of the world, so TearDown has to reset it or "Grind"
    // would leak into the tests that follow. It must be defined before a build, since a layer name
    // that isn't known fails the file.
    eng::Layers::Define(8, "Grind");
    RegisterAll(registry);
  }
  void TearDown() override { eng::Layers::Reset(); }

  // Returns null when either the parse or the build fails. The default options activate the tree
  // and put it at the top of the world.
  Node* Build(std::string_view text, eng::InstantiateOptions options = {}) {
    auto prefab = eng::Prefab::Parse(text, "Vehicle.prefab");
    if (!prefab) return nullptr;
    return instantiator.Instantiate(*prefab, world, options);
  }

  eng::World world;
  eng::ComponentRegistry registry;
  // Declared after the registry it is built from, because members are initialised in order. SetUp
  // registers the components later, so the instantiator has to see additions made after its
  // construction.
  eng::PrefabInstantiator instantiator{registry};
};

// Positions that pass through a rotation carry rounding errors, so they are compared within a
// tolerance and not with ==.
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(PrefabBuild, TreeHasTheNamesTransformsLayersTagsAndFlagsOfTheFile) {
  Node* root = Build(R"({
    "name": "Root", "tag": "Shooter", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "children": [
      { "name": "Drum", "layer": "Grind", "tag": "Grind", "position": [0, 0, 1.5] },
      { "name": "Trails", "active": false, "children": [ { "name": "SparkFX", "layer": "TransparentFX" } ] },
      { "name": "Cargo" }
    ]})");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(world.RootCount(), 1u);
  EXPECT_EQ(root->Name(), "Root");
  EXPECT_EQ(root->Tag(), "Shooter");
  EXPECT_TRUE(root->ActiveInHierarchy());
  ExpectNear(root->LocalPosition(), {1, 2, 3});
  ExpectNear(root->LocalScale(), {2, 2, 2});
  ExpectNear(root->Forward(), {1, 0, 0});  // yawed 90 degrees: +Z turns to +X

  ASSERT_EQ(root->ChildCount(), 3u);
  EXPECT_EQ(root->Child(0)->Name(), "Drum");
  EXPECT_EQ(root->Child(1)->Name(), "Trails");
  EXPECT_EQ(root->Child(2)->Name(), "Cargo");

  Node* drum = root->Find("Drum");
  // The file gives the name "Grind"; SetUp tied it to 8.
  EXPECT_EQ(drum->Layer(), 8);
  EXPECT_EQ(drum->Tag(), "Grind");
  // The offset becomes 1.5 * 2 = 3 along +X, so the drum stands at (4, 2, 3) in the world.
  ExpectNear(drum->Position(), Vec3(1, 2, 3) + Vec3(3, 0, 0));  // local z 1.5, scaled 2, yawed to +X

  Node* spark = root->Find("Trails/SparkFX");
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->Layer(), eng::Layers::kTransparentFX);
  EXPECT_FALSE(root->Find("Trails")->ActiveSelf());
  // SparkFX has no flag of its own in the file, so it is active itself but held inactive by Trails
  // above it.
  EXPECT_TRUE(spark->ActiveSelf());
  EXPECT_FALSE(spark->ActiveInHierarchy());
  EXPECT_EQ(root->Find("Cargo")->Tag(), "Untagged");
}

TEST_F(PrefabBuild, ComponentsGetEveryKindOfField) {
  Node* root = Build(R"({
    "name": "Root",
    "components": [
      { "type": "Everything", "flag": true, "count": 7, "speed": 2.25, "label": "drum",
        "size2": [1, 2], "size3": [1, 2, 3], "size4": [1, 2, 3, 4],
        "tint": "#FF8000", "glow": [0, 0.5, 1, 0.25], "turn": [0, 180, 0],
        "names": ["a", "b"], "extra": { "rows": [1, 2] } },
      { "type": "Everything", "enabled": false, "count": 3.0 },
      { "type": "BoxCollider" }
    ]})");
  ASSERT_NE(root, nullptr);
  // Two components of one type on one node stay separate and come back in the order of the file.
  auto all = root->GetComponents<Everything>();
  ASSERT_EQ(all.size(), 2u);
  const Everything& e = *all[0];
  EXPECT_TRUE(e.flag);
  EXPECT_EQ(e.count, 7);
  EXPECT_FLOAT_EQ(e.speed, 2.25f);
  EXPECT_EQ(e.label, "drum");
  EXPECT_EQ(e.size2, eng::Vec2(1, 2));
  EXPECT_EQ(e.size3, Vec3(1, 2, 3));
  EXPECT_EQ(e.size4, eng::Vec4(1, 2, 3, 4));
  // The green part of "#FF8000" is hex 80, 128 out of 255. With six digits there is no alpha,
  // which then is 1.
  EXPECT_NEAR(e.tint.g, 128.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(e.tint.a, 1.0f);
  EXPECT_EQ(e.glow, eng::Color(0, 0.5f, 1, 0.25f));
  EXPECT_NEAR(eng::Angle(e.turn, eng::Euler(0, 180, 0)), 0.0f, 1e-3f);
  EXPECT_EQ(e.names, (std::vector<std::string>{"a", "b"}));
  // "extra" reaches the component as JSON, so its nested list can still be indexed here.
  EXPECT_EQ(e.extra["rows"][1], 2);
  EXPECT_TRUE(e.Enabled());

  // Missing fields keep the reader's defaults; "enabled": false is kept through activation.
  const Everything& d = *all[1];
  // The file says 3.0: a number with a zero fraction counts as an integer, while 2.5 is refused.
  EXPECT_EQ(d.count, 3);
  EXPECT_FLOAT_EQ(d.speed, 1.5f);
  EXPECT_EQ(d.label, "none");
  EXPECT_FALSE(d.Enabled());
  EXPECT_EQ(root->GetComponent<BoxCollider>()->size, Vec3(1.0f));
}

TEST_F(PrefabBuild, ReferencesResolveAfterTheWholeTreeExistsAndBeforeAwake) {
  // The Linker sits on the root and names nodes that come later in the text, so its paths can't be
  // resolved while the root is being read. "." stands for the Linker's own node, and "box" names a
  // node but needs a component on it.
  Node* root = Build(R"({
    "name": "Root",
    "components": [ { "type": "Linker", "hardness": 4, "target": "Trails/SparkFX",
                      "points": ["Cargo", ".", "Trails"], "box": "Cargo" } ],
    "children": [
      { "name": "Trails", "children": [ { "name": "SparkFX" } ] },
      { "name": "Cargo", "components": [ { "type": "BoxCollider", "size": [3, 1, 2] } ] }
    ]})");
  ASSERT_NE(root, nullptr);
  auto* linker = root->GetComponent<Linker>();
  EXPECT_EQ(linker->target.Get(), root->Find("Trails/SparkFX"));
  // The list keeps the order of the file, not that of the tree.
  EXPECT_EQ(linker->points, (std::vector<Node*>{root->Find("Cargo"), root, root->Find("Trails")}));
  ASSERT_NE(linker->box, nullptr);
  EXPECT_EQ(linker->box->size, Vec3(3, 1, 2));
  // Recorded inside Awake: references and plain fields alike must be set before the first hook
  // runs.
  EXPECT_TRUE(linker->sawTargetAtAwake);
  EXPECT_FLOAT_EQ(linker->hardnessAtAwake, 4.0f);
  EXPECT_EQ(linker->awakes, 1);
  EXPECT_EQ(linker->enables, 1);
}

TEST_F(PrefabBuild, InactiveRootOrNoActivationRunsNoHooks) {
  const char* text = R"({ "name": "Root", "active": false, "components": [ { "type": "Linker" } ] })";
  Node* fileInactive = Build(text);
  ASSERT_NE(fileInactive, nullptr);
  EXPECT_FALSE(fileInactive->ActiveSelf());
  EXPECT_EQ(fileInactive->GetComponent<Linker>()->awakes, 0);

  // The file doesn't ask for an inactive root here; the option alone holds the tree back, so the
  // caller can finish setting it up and then activate it.
  Node* held =
      Build(R"({ "name": "Root", "components": [ { "type": "Linker" } ] })", {.parent = nullptr, .activate = false});
  ASSERT_NE(held, nullptr);
  auto* linker = held->GetComponent<Linker>();
  EXPECT_EQ(linker->awakes, 0);
  held->SetActive(true);
  EXPECT_EQ(linker->awakes, 1);
  // The first activation runs Awake and the enable hook once each.
  EXPECT_EQ(linker->enables, 1);
}

TEST_F(PrefabBuild, TreeGoesUnderTheGivenParent) {
  Node* level = world.CreateNode("Level");
  // Leaving `activate` out keeps its default, which the last line of this test shows to be on.
  Node* root = Build(R"({ "name": "Vehicle", "position": [0, 0, 5] })", {.parent = level});
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Parent(), level);
  EXPECT_EQ(world.FindNode("Level/Vehicle"), root);
  EXPECT_TRUE(root->ActiveInHierarchy());
}

TEST_F(PrefabBuild, UnreadFieldIsReportedAsAWarning) {
  eng::LogCapture log;
  // One misspelled key on the node and one on the component: they are reported through different
  // messages, and neither stops the build.
  Node* root = Build(R"({ "name": "Root", "postion": [1, 2, 3],
                          "components": [ { "type": "Linker", "hardnes": 4 } ] })");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(log.Contains("Vehicle.prefab: node 'Root': unknown key 'postion' ignored", eng::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("Vehicle.prefab: node 'Root', component Linker: field 'hardnes' is not used",
                           eng::LogLevel::Warning));
  // The value 4 went to the misspelled key, so hardness stays at its default of 1.
  EXPECT_FLOAT_EQ(root->GetComponent<Linker>()->hardness, 1.0f);
}

TEST(ComponentRegistry, SecondRegistrationOfANameIsRefusedAndTheFirstStays) {
  eng::ComponentRegistry registry;
  eng::LogCapture log;
  EXPECT_TRUE(registry.Register<BoxCollider>("Collider"));
  EXPECT_FALSE(registry.Register<Linker>("Collider"));
  EXPECT_TRUE(log.Contains("'Collider' is already registered", eng::LogLevel::Error));
  // Builds through the stored factory to see which type the name stands for; a refused
  // registration that still replaced the entry would yield a Linker.
  auto made = registry.Find("Collider")->factory();
  EXPECT_NE(dynamic_cast<BoxCollider*>(made.get()), nullptr);
}

}  // namespace
