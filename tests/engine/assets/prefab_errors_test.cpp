/*
 * Checks that a bad prefab is refused as a whole, with an error that tells where the fault is and
 * with nothing left in the world. Most cases are table rows: VehicleWith sets one faulty "Drum"
 * node between two healthy ones, and a parameterised test parses the text, builds it under a
 * parent and looks at the log and the node counts. Further tests cover text that fails already at
 * the parse, component hooks that must not run for a failed tree, and the limit on depth.
 */
#include <gtest/gtest.h>

#include "engine/assets/prefab_instantiator.h"
#include "engine/core/log.h"
#include "prefab_test_components.h"

namespace {

using namespace prefab_test;

// One row of the table. `what` labels the row and also becomes part of the test's name; `message`
// may be any part of the logged text.
struct BadFile {
  const char* what;
  const char* drum;  // the JSON of the node "Drum" under "Root"
  const char* message;
};

// The node "Drum" sits between a healthy sibling and a later one, so a half-built tree would show.
std::string VehicleWith(const char* drum) {
  // `drum` must be one complete JSON object, as the commas around it are written here. Body and
  // the root's Linker come before it and Cargo after it.
  return std::string(R"({ "name": "Root", "components": [ { "type": "Linker", "hardness": 2 } ],
    "children": [ { "name": "Body", "components": [ { "type": "BoxCollider" } ] }, )") +
         drum + R"(, { "name": "Cargo" } ] })";
}

class PrefabErrors : public ::testing::TestWithParam<BadFile> {
 protected:
  void SetUp() override { RegisterAll(registry); }
  eng::World world;
  eng::ComponentRegistry registry;
};

TEST_P(PrefabErrors, NamesFileNodeComponentAndFieldAndLeavesNothingBuilt) {
  const BadFile& c = GetParam();
  // These texts are valid JSON with an object at the top, so the parse must succeed; the faults
  // inside are found by Instantiate.
  auto prefab = eng::Prefab::Parse(VehicleWith(c.drum), "Vehicle.prefab");
  ASSERT_NE(prefab, nullptr);
  // The parent is in the world before the build, which is why one root is expected at the end.
  eng::Node* level = world.CreateNode("Level");
  eng::PrefabInstantiator instantiator(registry);
  eng::LogCapture log;
  EXPECT_EQ(instantiator.Instantiate(*prefab, world, {.parent = level}), nullptr);
  // On failure the last captured entry is printed, or an empty text if nothing was logged.
  EXPECT_TRUE(log.Contains(c.message, eng::LogLevel::Error))
      << c.what << "\nlogged: " << (log.Entries().empty() ? "" : log.Entries().back().text);
  // The two counts together show that the failed tree was neither left under the parent nor
  // dropped loose at the top of the world.
  EXPECT_EQ(level->ChildCount(), 0u);
  EXPECT_EQ(world.RootCount(), 1u);
}

// Rows with "Vehicle.prefab:" pin the full location, the others just its tail. The integer rows
// cover a fraction, 2.5, and a whole number that is too large: 4294967296 is 2 to the 32nd. The
// reference rows tell apart a path that leads nowhere, an empty path, and a node that exists but
// lacks the component: Cargo is in the tree, with no components on it. The nested prefab row
// relies on the instantiator having been made without a resolver.
INSTANTIATE_TEST_SUITE_P(
    Fields, PrefabErrors,
    ::testing::Values(
        BadFile{"vector too short",
                R"({ "name": "Drum", "components": [ { "type": "BoxCollider", "size": [1, 2] } ] })",
                "Vehicle.prefab: node 'Root/Drum', component BoxCollider, field 'size': expected 3 numbers"},
        BadFile{"vector of text",
                R"({ "name": "Drum", "components": [ { "type": "BoxCollider", "size": [1, "2", 3] } ] })",
                "Vehicle.prefab: node 'Root/Drum', component BoxCollider, field 'size': expected 3 numbers"},
        BadFile{"node transform", R"({ "name": "Drum", "position": "up" })",
                "Vehicle.prefab: node 'Root/Drum', field 'position': expected 3 numbers"},
        BadFile{"rotation", R"({ "name": "Drum", "rotation": [0, 90] })",
                "Vehicle.prefab: node 'Root/Drum', field 'rotation': expected 3 numbers"},
        BadFile{"number as text", R"({ "name": "Drum", "components": [ { "type": "Everything", "speed": "fast" } ] })",
                "component Everything, field 'speed': expected a number"},
        BadFile{"fractional int", R"({ "name": "Drum", "components": [ { "type": "Everything", "count": 2.5 } ] })",
                "component Everything, field 'count': expected a 32-bit integer"},
        BadFile{"int out of range",
                R"({ "name": "Drum", "components": [ { "type": "Everything", "count": 4294967296 } ] })",
                "component Everything, field 'count': expected a 32-bit integer"},
        BadFile{"bool as number", R"({ "name": "Drum", "components": [ { "type": "Everything", "flag": 1 } ] })",
                "component Everything, field 'flag': expected true or false"},
        BadFile{"bad colour", R"({ "name": "Drum", "components": [ { "type": "Everything", "tint": "#GG0000" } ] })",
                "component Everything, field 'tint': expected 3 or 4 numbers"},
        BadFile{"list with a number",
                R"({ "name": "Drum", "components": [ { "type": "Everything", "names": ["a", 1] } ] })",
                "component Everything, field 'names': expected a list of strings"},
        BadFile{"disabled flag", R"({ "name": "Drum", "components": [ { "type": "BoxCollider", "enabled": "no" } ] })",
                "component BoxCollider, field 'enabled': expected true or false"},
        BadFile{"unknown layer", R"({ "name": "Drum", "layer": "NoSuchLayer" })",
                "Vehicle.prefab: node 'Root/Drum', field 'layer': unknown layer 'NoSuchLayer'"},
        BadFile{"layer by number", R"({ "name": "Drum", "layer": 3 })",
                "Vehicle.prefab: node 'Root/Drum', field 'layer': expected a layer name"},
        BadFile{"unknown type", R"({ "name": "Drum", "components": [ { "type": "Wheel" } ] })",
                "Vehicle.prefab: node 'Root/Drum': unknown component type 'Wheel'"},
        BadFile{"component without type", R"({ "name": "Drum", "components": [ { "size": [1, 2, 3] } ] })",
                "Vehicle.prefab: node 'Root/Drum': a component without a \"type\""},
        BadFile{"missing reference",
                R"({ "name": "Drum", "components": [ { "type": "Linker", "target": "Trails/Missing" } ] })",
                "Vehicle.prefab: node 'Root/Drum', component Linker, field 'target': node 'Trails/Missing' not found"},
        BadFile{"missing reference in a list",
                R"({ "name": "Drum", "components": [ { "type": "Linker", "points": ["Body", "Nope"] } ] })",
                "component Linker, field 'points': node 'Nope' not found"},
        BadFile{"empty reference", R"({ "name": "Drum", "components": [ { "type": "Linker", "target": "" } ] })",
                "component Linker, field 'target': an empty node path"},
        BadFile{"reference to a node without the component",
                R"({ "name": "Drum", "components": [ { "type": "Linker", "box": "Cargo" } ] })",
                "component Linker, field 'box': node 'Cargo' has no component of the type this field needs"},
        BadFile{"node without a name", R"({ "position": [0, 0, 0] })",
                "Vehicle.prefab: the node under 'Root' has no 'name'"},
        BadFile{"children not a list", R"({ "name": "Drum", "children": { "name": "X" } })",
                "Vehicle.prefab: node 'Root/Drum', field 'children': expected a list"},
        BadFile{"nested prefab without a resolver", R"({ "name": "Drum", "prefab": "Turret" })",
                "Vehicle.prefab: node 'Root/Drum': prefab 'Turret' not found"}),
    [](const ::testing::TestParamInfo<BadFile>& test) {
      // GoogleTest wants letters, digits and underscores in these names and no repeats, so "vector
      // too short" becomes "vector_too_short". Two rows whose `what` differs just in punctuation
      // would clash.
      std::string name;
      // std::isalnum is undefined for negative values other than EOF, which a plain char may hold,
      // hence the cast.
      for (const char* p = test.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST(PrefabParse, TextThatIsNotANodeObjectIsRefusedWithTheFileName) {
  // The second text is valid JSON but has a list at the top, so it gets a different message from
  // text that can't be read at all.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({ "name": "Root", )", "Vehicle.prefab: not valid JSON"},
      {R"([ { "name": "Root" } ])", "Vehicle.prefab: expected a node object at the top"},
      {"", "Vehicle.prefab: not valid JSON"},
  };
  for (const auto& c : cases) {
    // A new capture for each text, so that a message of an earlier one can't count for a later
    // one.
    eng::LogCapture log;
    EXPECT_EQ(eng::Prefab::Parse(c.text, "Vehicle.prefab"), nullptr) << c.text;
    EXPECT_TRUE(log.Contains(c.message, eng::LogLevel::Error)) << c.text;
  }
}

TEST(PrefabErrorsWithHooks, FailedTreeRunsNoComponentHooks) {
  // The bad field comes after a healthy Linker: it must never have woken or been destroyed with hooks.
  eng::World world;
  eng::ComponentRegistry registry;
  RegisterAll(registry);
  // Static because a local class can't use the automatic variables of the function around it.
  // Despite its name it counts Awake as well as OnDestroy, so 0 at the end rules out both.
  static int destroys = 0;
  struct Watch : eng::Component {
    void Awake() override { ++destroys; }
    void OnDestroy() override { ++destroys; }
  };
  registry.Register<Watch>("Watch");
  // Watch stands on the root, before the fault in Drum, where "size" is a number in place of a
  // list. The watched component belongs to the part of the tree that is read first and then thrown
  // away.
  auto prefab = eng::Prefab::Parse(
      R"({ "name": "Root", "components": [ { "type": "Watch" } ],
           "children": [ { "name": "Drum", "components": [ { "type": "BoxCollider", "size": 1 } ] } ] })",
      "Vehicle.prefab");
  eng::PrefabInstantiator instantiator(registry);
  EXPECT_EQ(instantiator.Instantiate(*prefab, world), nullptr);
  EXPECT_EQ(destroys, 0);
  EXPECT_EQ(world.RootCount(), 0u);
}

// Found with the prefab fuzz target: 15000 nested children overflowed the stack while the tree was built.
// Past the limit the file fails like any other bad one; a tree just inside it still builds.
TEST(PrefabDepth, TreeDeeperThanTheLimitIsRefusedNotRecursedInto) {
  // Wraps a leaf in `levels` nodes, so the tree is levels + 1 deep: nested(2) gives a node in a
  // node with the leaf inside. Built with loops, so making the text takes no recursion here.
  const auto nested = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name":"n","children":[)";
    text += R"({"name":"leaf"})";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
  };
  eng::World world;
  // Left empty, since these trees carry no components.
  eng::ComponentRegistry registry;
  eng::PrefabInstantiator instantiator(registry);
  {
    eng::LogCapture log;
    auto deep = eng::Prefab::Parse(nested(15000), "Deep.prefab");
    // The parse has to cope with the full depth, as the limit on levels is applied by Instantiate.
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(instantiator.Instantiate(*deep, world), nullptr);
    EXPECT_TRUE(log.Contains("Deep.prefab: the tree is more than 128 levels deep", eng::LogLevel::Error));
    // The refusal must leave no part of the tree behind, not even the levels within the limit.
    EXPECT_EQ(world.RootCount(), 0u);
  }
  // 127 wrapping nodes and the leaf make 128 levels, exactly the deepest tree that is let through;
  // one more would be refused.
  auto inside = eng::Prefab::Parse(nested(127), "Inside.prefab");
  ASSERT_NE(inside, nullptr);
  eng::Node* root = instantiator.Instantiate(*inside, world);
  ASSERT_NE(root, nullptr);
  // Taking the tree down is part of the check: destroying has to manage 128 levels too.
  world.DestroyImmediate(root);
}

}  // namespace
