/*
 * Follows JSON dictionaries from raw text to looked-up strings, and checks short asset names
 * against their full paths. The fixture joins a localization manager to an event manager and to
 * resources rooted in a temporary asset folder. Some tests hand JSON straight to the helper and
 * see the result at once; the load test goes through ReadData and has to update resources,
 * localization and events before it reads the recorded outcome. The last test reaches the same
 * manager through a global pointer, the way the text component finds it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../../framework/data/data_test_support.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/ui/text_mesh.h"
#include "framework/localization/load_dictionary_events.h"
#include "framework/localization/localization_manager.h"
#include "game/core/gf.h"
#include "game/data/json_localization_helper.h"
#include "game/data/localization_extension.h"
#include "game/data/localization_text_mesh.h"
#include "game/data/utility_ext_path.h"

namespace {

// GoogleTest builds a new fixture for each test, so texts added by one test are not there for the
// next.
class JsonDictionaryTest : public ::testing::Test {
 protected:
  JsonDictionaryTest() : resources(assets.Root()), localization(events, resources) {
    localization.SetLocalizationHelper(std::make_unique<game::JsonLocalizationHelper>());
  }

  // Declaration order matters: members are built from top to bottom, resources takes the root of
  // assets, and localization takes events and resources. Destruction runs the other way, so the
  // manager goes before what it was given.
  data_test::TempAssets assets;
  fw::EventManager events;
  fw::ResourceManager resources;
  fw::LocalizationManager localization;
};

TEST_F(JsonDictionaryTest, DictionaryTexts) {
  struct Case {
    const char* name;
    const char* json;
    bool ok;
    int count;
  };
  // An empty object is a valid dictionary with no texts, while null is a failure. In the mixed
  // object the good member "a" comes before the number, yet the count stays 0, so a failed parse
  // adds nothing.
  const Case cases[] = {
      {"object of strings", R"({"Sponsor on the road~":"路上的赞助商","PLAY":"开始"})", true, 2},
      {"empty object", "{}", true, 0},
      {"null", "null", false, 0},
      {"array", R"(["a"])", false, 0},
      {"a member that is no string", R"({"a":"x","b":1})", false, 0},
      {"not JSON", "{\"a\":", false, 0},
  };
  game::JsonLocalizationHelper helper;
  for (const Case& c : cases) {
    // The cases share one manager; without this the two texts of the first case would still be
    // counted in the later ones.
    localization.RemoveAllRawStrings();
    EXPECT_EQ(helper.ParseData(localization, c.json, nullptr), c.ok) << c.name;
    EXPECT_EQ(localization.DictionaryCount(), c.count) << c.name;
  }
}

TEST_F(JsonDictionaryTest, LookupGivesTheTextOrTheKey) {
  game::JsonLocalizationHelper helper;
  ASSERT_TRUE(helper.ParseData(localization, R"({"Sponsor on the road~":"路上的赞助商","Blank":""})", nullptr));
  EXPECT_EQ(game::LocalizationExtension::GetLocalString(localization, "Sponsor on the road~"), "路上的赞助商");
  // A key that is present with an empty text gives the empty text; only a missing key falls back
  // to the key itself.
  EXPECT_EQ(game::LocalizationExtension::GetLocalString(localization, "Blank"), "");
  EXPECT_EQ(game::LocalizationExtension::GetLocalString(localization, "SETTING"), "SETTING");
}

TEST_F(JsonDictionaryTest, NullDictionaryFailsTheLoadAndAnEmptyOneLoads) {
  using Recorder = data_test::LoadEventRecorder<fw::LoadDictionarySuccessEventArgs, fw::LoadDictionaryFailureEventArgs>;
  Recorder recorder(events, &fw::LoadDictionarySuccessEventArgs::DictionaryAssetName,
                    &fw::LoadDictionaryFailureEventArgs::DictionaryAssetName);
  assets.Write("Language/Japanese.json", "null");
  assets.Write("Language/English.json", "{}");
  // Only the address of this variable matters: it travels as user data and is compared in the
  // success event.
  const int owner = 0;
  localization.ReadData(game::UtilityExt::Path::GetLanguagePath("Japanese"), &owner);
  localization.ReadData(game::UtilityExt::Path::GetLanguagePath("English"), &owner);
  resources.Update();
  localization.Update();
  events.Update();
  ASSERT_EQ(recorder.failures.size(), 1u);
  EXPECT_EQ(recorder.failures[0].asset, "Assets/MainGame/Language/Japanese.json");
  ASSERT_EQ(recorder.successes.size(), 1u);
  EXPECT_EQ(recorder.successes[0].asset, "Assets/MainGame/Language/English.json");
  EXPECT_EQ(recorder.successes[0].userData, &owner);
  EXPECT_EQ(game::LocalizationExtension::GetLocalString(localization, "PLAY"), "PLAY");
}

TEST_F(JsonDictionaryTest, SecondDictionaryKeepsEarlierTexts) {
  game::JsonLocalizationHelper helper;
  ASSERT_TRUE(helper.ParseData(localization, R"({"A":"first"})", nullptr));
  // Capturing starts after the first parse, so the one warning counted below belongs to the
  // repeated key "A". The repeat does not fail the parse, and "B" is still added.
  eng::LogCapture log;
  EXPECT_TRUE(helper.ParseData(localization, R"({"A":"second","B":"b"})", nullptr));
  EXPECT_EQ(localization.GetRawString("A"), "first");
  EXPECT_EQ(localization.GetRawString("B"), "b");
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
}

TEST(UtilityExtPath, ShortNamesToAssetPaths) {
  using game::UtilityExt::Path;
  EXPECT_EQ(Path::GetDataTablePath("LevelTable_Hard"), "Assets/MainGame/DataTable/LevelTable_Hard.txt");
  EXPECT_EQ(Path::GetConfigPath("GameConfig"), "Assets/MainGame/Config/GameConfig.txt");
  EXPECT_EQ(Path::GetLanguagePath("ChineseSimplified"), "Assets/MainGame/Language/ChineseSimplified.json");
  // The sound name brings its own extension; the other paths here get theirs appended.
  EXPECT_EQ(Path::GetSoundPath("MarovinthaleMusic.wav"), "Assets/MainGame/Audio/MarovinthaleMusic.wav");
  EXPECT_EQ(Path::GetScenePath("Game"), "Assets/MainGame/Scene/Game.scene");
  EXPECT_EQ(Path::GetEntityPath("Vehicle"), "Assets/MainGame/Prefabs/Entity/Vehicle.prefab");
  EXPECT_EQ(Path::GetUIFormPath("GameUIForm"), "Assets/MainGame/Prefabs/UI/GameUIForm.prefab");
  EXPECT_EQ(Path::GetConfigPath("{0}{1}"), "Assets/MainGame/Config/{0}{1}.txt");  // plain substitution
}

}  // namespace

namespace {

// A 3-D text with a key shows the dictionary's text once its object starts; a missing key shows itself.
TEST_F(JsonDictionaryTest, LocalizationTextMeshShowsTheTextOfItsKey) {
  localization.AddRawString("Sell here", "在这里出售");
  game::GF::Localization = &localization;
  struct Case {
    const char* key;
    const char* shown;
  };
  const Case cases[] = {{"Sell here", "在这里出售"}, {"Upgrade", "Upgrade"}};
  eng::World world;
  for (const Case& c : cases) {
    eng::Node* node = world.CreateNode(c.key);
    auto* text = node->AddComponent<eng::TextMesh>();
    // Both cases must replace this text, so a missing key is seen to write itself rather than
    // leave the old text alone.
    text->SetText("placeholder");
    node->AddComponent<game::LocalizationTextMesh>()->mKey = c.key;
  }
  // With no TextMesh beside it the component must get through the step, and it must not add one.
  eng::Node* bare = world.CreateNode("NoTextMesh");
  bare->AddComponent<game::LocalizationTextMesh>()->mKey = "Sell here";
  world.Step(0.02f);
  for (const Case& c : cases) {
    EXPECT_EQ(world.FindNode(c.key)->GetComponent<eng::TextMesh>()->GetText(), c.shown) << c.key;
  }
  EXPECT_EQ(bare->GetComponent<eng::TextMesh>(), nullptr);
  // The global pointer refers to a fixture member that dies with this test, so it must not outlive
  // the body.
  game::GF::ResetRegistry();
}

}  // namespace
