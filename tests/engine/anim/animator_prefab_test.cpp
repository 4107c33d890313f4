/*
 * Checks that an Animator described in prefab JSON arrives on the built node with its clips,
 * triggers and idle clip, and that a malformed description fails the whole build with a telling
 * log entry. SoldierPrefab wraps the animator's fields in a small node tree, and the fixture's
 * Build parses that text and instantiates it into its world. The good case goes on to fire a
 * trigger and run a frame, so the loaded data is also shown to play.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/anim_registration.h"
#include "engine/anim/animator.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/prefab.h"
#include "engine/assets/prefab_instantiator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

// A soldier whose animator holds `fields` (the text inside its component object after "type").
std::string SoldierPrefab(const std::string& fields) {
  // The comma after "Animator" is already written here, so `fields` has to hold at least one
  // member, or the object would end in a stray comma.
  return R"({"name": "Soldier", "components": [{"type": "Animator", )" + fields +
         R"(}], "children": [{"name": "Body", "children": [{"name": "Gun"}]}]})";
}

// Shoot leaves out "loop" on purpose of the test below, which expects a clip without it to play
// once.
const char* kGoodFields = R"("idleClip": "Idle", "triggers": {"Fire": "Shoot"}, "clips": [
    {"name": "Idle", "loop": true, "tracks": [
      {"path": "Body", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 10, 0]}]}]},
    {"name": "Shoot", "tracks": [
      {"path": "Body/Gun", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [0, 0, -1]}]},
      {"path": "Body/Gun", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}]}]}])";

class AnimatorPrefabTest : public ::testing::Test {
 protected:
  AnimatorPrefabTest() { eng::RegisterAnimComponents(registry); }

  eng::Node* Build(const std::string& text) {
    // A null result can come from the parse or from the build; the log tells which.
    auto prefab = eng::Prefab::Parse(text, "Soldier.prefab");
    if (!prefab) return nullptr;
    return eng::PrefabInstantiator(registry).Instantiate(*prefab, world);
  }

  eng::ComponentRegistry registry;
  eng::World world;
};

TEST_F(AnimatorPrefabTest, ReadsClipsTriggersAndTheIdleClip) {
  eng::Node* soldier = Build(SoldierPrefab(kGoodFields));
  ASSERT_NE(soldier, nullptr);
  auto* a = soldier->GetComponent<eng::Animator>();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->clips.size(), 2u);
  const eng::AnimClip* shoot = a->FindClip("Shoot");
  ASSERT_NE(shoot, nullptr);
  EXPECT_FALSE(shoot->loop);
  EXPECT_TRUE(a->FindClip("Idle")->loop);
  ASSERT_EQ(shoot->tracks.size(), 2u);
  EXPECT_EQ(shoot->tracks[0].path, "Body/Gun");
  EXPECT_EQ(shoot->tracks[0].property, eng::AnimProperty::LocalPosition);
  EXPECT_EQ(shoot->tracks[1].property, eng::AnimProperty::LocalScale);
  // The longest track sets the length: the position track ends at 0.25, the scale track at 0.
  EXPECT_FLOAT_EQ(shoot->Length(), 0.25f);
  EXPECT_EQ(a->CurrentClip(), "Idle");

  a->SetTrigger("Fire");
  EXPECT_EQ(a->CurrentClip(), "Shoot");
  // One frame of 0.125 s is half of the 0.25 s clip, so z is halfway from 0 to -1.
  world.RunFrames(1, 0.125f);
  EXPECT_NEAR(soldier->Find("Body/Gun")->LocalPosition().z, -0.5f, 1e-4f);
}

TEST_F(AnimatorPrefabTest, AWrongAnimatorFailsTheFileAndSaysWhy) {
  struct Case {
    const char* what;
    std::string fields;
    const char* logged;
  };
  const Case cases[] = {
      {"clips not a list", R"("clips": {"name": "Idle"})", "expected a list of clips"},
      {"clip without a name", R"("clips": [{"tracks": []}])", "a clip has no \"name\""},
      {"two clips of one name", R"("clips": [{"name": "A"}, {"name": "A"}])", "two clips are named 'A'"},
      {"unknown property",
       R"("clips": [{"name": "A", "tracks": [{"path": "Body", "property": "colour", "keys": [{"time": 0, "value": [0, 0, 0]}]}]}])",
       "\"property\""},
      {"key value of two numbers",
       R"("clips": [{"name": "A", "tracks": [{"path": "Body", "property": "scale", "keys": [{"time": 0, "value": [1, 1]}]}]}])",
       "a key is not"},
      {"keys out of order",
       R"("clips": [{"name": "A", "tracks": [{"path": "Body", "property": "scale", "keys": [{"time": 1, "value": [1, 1, 1]}, {"time": 0.5, "value": [2, 2, 2]}]}]}])",
       "not in ascending time"},
      {"track without keys",
       R"("clips": [{"name": "A", "tracks": [{"path": "Body", "property": "scale", "keys": []}]}])", "no \"keys\""},
      {"trigger of a missing clip", R"("clips": [{"name": "A"}], "triggers": {"Fire": "B"})", "missing clip 'B'"},
      {"missing idle clip", R"("clips": [{"name": "A"}], "idleClip": "Idle")", "no clip is named 'Idle'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so an entry logged by an earlier case can't satisfy this one.
    eng::LogCapture log;
    EXPECT_EQ(Build(SoldierPrefab(c.fields)), nullptr);
    bool found = false;
    // Any entry will do, whatever its level or position, because a failed build may log more than
    // one line.
    for (const auto& e : log.Entries()) found = found || e.text.find(c.logged) != std::string::npos;
    EXPECT_TRUE(found) << "nothing logged mentions: " << c.logged;
  }
}

}  // namespace
