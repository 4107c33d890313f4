/*
 * Checks how a project settings file fills the engine's global layer table and yields tags and a
 * layer collision matrix. Two tests load the file from the assets folder and hold it to the names
 * and collision pairs the game needs; the others feed small texts, or a missing path, to the
 * loader. Loading writes layer names as a side effect, so names are looked up only after a load,
 * and the table is reset after every test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "build_settings.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/layer_collision_matrix.h"
#include "engine/physics/physics_world.h"
#include "engine/registry/project_settings.h"

namespace {

// The path starts from the configured source folder and not from the current directory, so it does
// not matter where the test is started.
std::string ShippedSettings() {
  return (std::filesystem::path(build_settings::kSourceDir) / "assets" / "ProjectSettings.json").string();
}

class ProjectSettingsTest : public ::testing::Test {
 protected:
  // The layer table is static and outlives the test, so names left by one test would otherwise be
  // seen by the next.
  void TearDown() override { eng::Layers::Reset(); }
};

TEST_F(ProjectSettingsTest, ShippedFileDefinesEveryLayerAndTagTheGameUses) {
  auto settings = eng::ProjectSettings::LoadFile(ShippedSettings());
  ASSERT_TRUE(settings.has_value());
  for (const char* name : {"Default", "TransparentFX", "Ignore Raycast", "Water", "UI", "Player", "SeekViewSensor",
                           "Grind", "Frag", "Stone", "Brush", "Ground", "ShadowTexBG", "ShadowCamera"}) {
    // An undefined name gives -1, so any index from 0 up proves that the layer exists. The name is
    // streamed to tell which turn of the loop failed.
    EXPECT_GE(eng::Layers::NameToLayer(name), 0) << name;
  }
  EXPECT_EQ(eng::Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(eng::Layers::NameToLayer("UI"), 5);
  // Goes from the parsed list back to the global table, which shows that loading really published
  // each name at its own index.
  for (const auto& [index, name] : settings->LayerNames()) {
    EXPECT_EQ(eng::Layers::LayerToName(index), name);
  }
  for (const char* tag : {"Grind", "EnergyPool", "Shooter", "FirePoint", "MainCamera"}) {
    EXPECT_TRUE(settings->HasTag(tag)) << tag;
  }
}

TEST_F(ProjectSettingsTest, ShippedMatrixSeparatesWhatMustNotTouchAndKeepsWhatPlayNeeds) {
  auto settings = eng::ProjectSettings::LoadFile(ShippedSettings());
  ASSERT_TRUE(settings.has_value());
  eng::LayerCollisionMatrix matrix;
  // The settings object hands out the matrix as JSON text, and the matrix parses it by itself
  // here, with no physics world involved.
  ASSERT_TRUE(matrix.LoadJson(settings->CollisionMatrixJson()));
  const struct {
    const char* a;
    const char* b;
    bool collides;
  } pairs[] = {
      // Play needs these.
      {"Player", "Ground", true},   // vehicles drive on the ground
      {"Player", "Player", true},   // vehicles bump into each other
      {"Player", "Stone", true},    // an unbroken stone is in the way
      {"Frag", "Ground", true},     // loose ore lands
      {"Grind", "Frag", true},      // the drum wakes waiting fragments
      {"Grind", "Default", true},   // sell and upgrade points see the drum
      {"Player", "Default", true},  // the level's out-of-play zone catches vehicles
      {"Frag", "Default", true},    // ... and loose ore
      {"SeekViewSensor", "Player", true},
      // These must never meet.
      {"Frag", "SeekViewSensor", false},
      {"Frag", "Frag", false},
      {"Frag", "Player", false},
      {"Grind", "Stone", false},
      {"Grind", "Ground", false},
      {"Brush", "Player", false},
      {"Brush", "Grind", false},
      {"Brush", "Stone", false},
      {"TransparentFX", "Player", false},
      {"UI", "Frag", false},
      {"ShadowTexBG", "Frag", false},
      {"ShadowCamera", "Player", false},
  };
  for (const auto& p : pairs) {
    const int a = eng::Layers::NameToLayer(p.a);
    const int b = eng::Layers::NameToLayer(p.b);
    // Both orders are checked because collision has to be symmetric, while the file may list a
    // pair in one order only.
    EXPECT_EQ(matrix.Collides(a, b), p.collides) << p.a << " / " << p.b;
    EXPECT_EQ(matrix.Collides(b, a), p.collides) << p.b << " / " << p.a;
  }

  eng::World world;
  eng::PhysicsWorld& physics = eng::PhysicsWorld::Of(world);
  // Takes the other route, through the physics world. One pair that is off and one that is on are
  // enough to notice a matrix that was never applied or that turned everything off.
  ASSERT_TRUE(settings->ApplyCollisionMatrix(physics));
  EXPECT_FALSE(
      physics.CollisionMatrix().Collides(eng::Layers::NameToLayer("Frag"), eng::Layers::NameToLayer("Player")));
  EXPECT_TRUE(physics.CollisionMatrix().Collides(eng::Layers::NameToLayer("Frag"), eng::Layers::NameToLayer("Ground")));
}

// Each case breaks one rule and expects an error that names the exact field by its path, such as
// layers[1].index for the second entry. Several cases begin with a valid entry for layer 9, so the
// fault is met after something usable has already been read.
TEST_F(ProjectSettingsTest, WrongFilesAreRefusedNamingTheFieldAndChangeNoLayer) {
  const struct {
    const char* what;
    const char* text;
    const char* message;
  } cases[] = {
      {"not JSON", R"({ "layers": [ )", "Game.json: not valid JSON"},
      {"no layers", R"({ "tags": [] })", "Game.json: field 'layers': expected a list"},
      {"index out of range", R"({ "layers": [ { "index": 32, "name": "Far" } ] })",
       "Game.json: field 'layers[0].index': expected a layer index from 0 to 31"},
      {"index twice", R"({ "layers": [ { "index": 9, "name": "A" }, { "index": 9, "name": "B" } ] })",
       "Game.json: field 'layers[1].index': layer 9 is named twice"},
      {"name twice", R"({ "layers": [ { "index": 9, "name": "A" }, { "index": 10, "name": "A" } ] })",
       "Game.json: field 'layers[1].name': the name 'A' is given to two layers"},
      {"empty name", R"({ "layers": [ { "index": 9, "name": "" } ] })", "field 'layers[0].name': expected a non-empty"},
      {"built-in renamed", R"({ "layers": [ { "index": 9, "name": "A" }, { "index": 5, "name": "HUD" } ] })",
       "Game.json: field 'layers[1].name': layer 5 is the built-in 'UI' and keeps that name"},
      {"built-in name elsewhere", R"({ "layers": [ { "index": 9, "name": "Water" } ] })",
       "field 'layers[0].name': 'Water' is the name of built-in layer 4"},
      {"unknown layer field", R"({ "layers": [ { "index": 9, "name": "A", "colour": 1 } ] })",
       "field 'layers[0].colour': unknown field"},
      {"unknown top field", R"({ "layers": [], "physics": {} })", "Game.json: field 'physics': unknown field"},
      {"tag twice", R"({ "layers": [], "tags": ["Grind", "Grind"] })",
       "field 'tags[1]': the tag 'Grind' is listed twice"},
      {"matrix names an unknown layer",
       R"({ "layers": [ { "index": 9, "name": "A" } ], "layerCollisionMatrix": { "ignore": [ ["A", "UI"], ["A", "Sky"] ] } })",
       "Game.json: field 'layerCollisionMatrix.ignore[1]': unknown layer 'Sky'"},
      {"matrix pair of three", R"({ "layers": [], "layerCollisionMatrix": { "ignore": [ ["UI", "UI", "UI"] ] } })",
       "field 'layerCollisionMatrix.ignore[0]': expected a pair of layer names"},
  };
  for (const auto& c : cases) {
    // The cases share one global table, so each starts from a reset one with a single marker
    // layer.
    eng::Layers::Reset();
    eng::Layers::Define(20, "Kept");
    // A new capture for each case keeps a message logged by an earlier case from satisfying this
    // one.
    eng::LogCapture log;
    EXPECT_FALSE(eng::ProjectSettings::Load(c.text, "Game.json").has_value()) << c.what;
    // The failure text shows the last logged entry, but only after testing for an empty log, since
    // back() on an empty container is undefined.
    EXPECT_TRUE(log.Contains(c.message, eng::LogLevel::Error))
        << c.what << "\nlogged: " << (log.Entries().empty() ? "" : log.Entries().back().text);
    // A refused file must leave the table as it was. With index 9 named twice, the entry for 'A'
    // is fine on its own, yet neither it may appear nor the marker on 20 disappear.
    EXPECT_EQ(eng::Layers::LayerToName(20), "Kept") << c.what;
    EXPECT_EQ(eng::Layers::NameToLayer("A"), -1) << c.what;
  }
}

TEST_F(ProjectSettingsTest, TheFileIsTheWholeLayerTable) {
  // Player starts on 9 and the file puts it on 8, so loading has to clear the old slot as well as
  // fill the new one.
  eng::Layers::Define(9, "Player");
  eng::Layers::Define(20, "Old");
  auto settings =
      eng::ProjectSettings::Load(R"({ "layers": [ { "index": 0, "name": "Default" }, { "index": 8, "name": "Player" } ],
                                                 "layerCollisionMatrix": { "ignore": [ ["Player", "UI"] ] } })");
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(eng::Layers::NameToLayer("Player"), 8);
  EXPECT_EQ(eng::Layers::LayerToName(9), "");
  EXPECT_EQ(eng::Layers::NameToLayer("Old"), -1);
  // The file does not mention Water, but built-in layers survive the replacement and keep their
  // index.
  EXPECT_EQ(eng::Layers::NameToLayer("Water"), 4);
  EXPECT_TRUE(settings->Tags().empty());
  // The matrix comes back as compact JSON without the spaces of the input, and this is an exact
  // text comparison, so a change in formatting fails here too.
  EXPECT_EQ(settings->CollisionMatrixJson(), R"({"ignore":[["Player","UI"]]})");
}

TEST_F(ProjectSettingsTest, MissingFileIsLogged) {
  // The capture has to exist before the load, because the message is logged during that call.
  eng::LogCapture log;
  EXPECT_FALSE(eng::ProjectSettings::LoadFile("/nonexistent/ProjectSettings.json").has_value());
  EXPECT_TRUE(
      log.Contains("Project settings '/nonexistent/ProjectSettings.json' can not be read", eng::LogLevel::Error));
}

}  // namespace
