// The start-up chain in a start scene with the framework's services, from the entrance to the menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/component_registry.h"
#include "engine/assets/prefab.h"
#include "engine/assets/prefab_instantiator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/base/base_component.h"
#include "framework/base/game_entry.h"
#include "framework/components/config_component.h"
#include "framework/components/data_node_component.h"
#include "framework/components/data_table_component.h"
#include "framework/components/debugger_component.h"
#include "framework/components/event_component.h"
#include "framework/components/framework_registration.h"
#include "framework/components/fsm_component.h"
#include "framework/components/localization_component.h"
#include "framework/components/procedure_component.h"
#include "framework/components/resource_component.h"
#include "framework/components/scene_component.h"
#include "framework/components/setting_component.h"
#include "framework/components/sound_component.h"
#include "framework/config/load_config_events.h"
#include "framework/data_table/load_data_table_events.h"
#include "framework/localization/load_dictionary_events.h"
#include "game/core/builtin_view_component.h"
#include "game/core/encrypt_load_resource_agent_helper.h"
#include "game/core/gf.h"
#include "game/data/json_localization_helper.h"
#include "game/procedures/procedure_data.h"
#include "game/procedures/procedures.h"
#include "game/progress/user_data_component.h"
#include "game/update/update_test_support.h"
#include "procedure_assets.h"
#include "support/temp_folder.h"

namespace {

using game::GF;

// The views and the user data component are not listed here; Launch adds them by hand. The
// debugger window starts open so that a test can see the chain close it, and the Vibrate group has
// no agents, which still leaves a group whose mute flag can be read.
const char* kStartScene = R"({
  "name": "GameFramework",
  "components": [
    {"type": "EventComponent"}, {"type": "ResourceComponent"}, {"type": "DataTableComponent"},
    {"type": "ConfigComponent"}, {"type": "LocalizationComponent"}, {"type": "SettingComponent"},
    {"type": "DataNodeComponent"}, {"type": "FsmComponent"}, {"type": "SceneComponent"},
    {"type": "BaseComponent"},
    {"type": "ProcedureComponent",
     "availableProcedureTypeNames": ["LunchProcedure", "CheckResourceProcedure", "PreloadProcedure",
                                     "ChangeSceneProcedure", "MenuProcedure"],
     "entranceProcedureTypeName": "LunchProcedure"},
    {"type": "SoundComponent", "soundGroups": [
      {"name": "Sound", "agentCount": 2}, {"name": "Music", "agentCount": 1}, {"name": "Vibrate", "agentCount": 0}]},
    {"type": "DebuggerComponent", "activeWindow": true}
  ]})";

// The component belongs to the world of the latest Launch, so a pointer from here must not be kept
// past world.reset().
template <typename T>
T* Find() {
  return fw::GameEntry::GetComponent<T>();
}

// Each test calls Launch itself instead of getting a running scene from SetUp. That leaves room to
// remove asset files or pick a resource mode before it, and to write settings between Launch and
// the first Frame.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry must be filled before Launch, because the instantiator resolves the type names
    // in kStartScene through it. It is filled once per test and serves all launches of that test.
    ASSERT_TRUE(fw::RegisterFrameworkComponents(registry));
    game::RegisterProcedures();
    assets.WriteStartUpData();
  }
  void TearDown() override {
    // The world goes first, so its components are torn down while the GF pointers and the
    // framework context are still set. The pointers are cleared next, since they refer to managers
    // that died with the world.
    world.reset();
    GF::ResetRegistry();
    // The request is static state that outlives the fixture. Taking it also clears it, so a
    // restart asked for in one test is not seen by the next.
    fw::GameEntry::TakeShutdownRequest();
    fw::GameEntry::SetContext({});
  }

  // The start scene in a new world; the registry is filled the way the entry object fills it.
  void Launch(fw::ResourceMode mode = fw::ResourceMode::DevResources) {
    // The new world is built before the assignment would destroy an old one. Tests that launch in
    // a loop therefore call world.reset() at the end of each round, so that two worlds never exist
    // side by side.
    world = std::make_unique<eng::World>();
    fw::FrameworkContext context;
    context.world = world.get();
    context.dataDir = assets.Data();
    context.assetsRoot = assets.Assets();
    context.resourceMode = mode;
    // Set before the prefab is instantiated, so that the world, the folders and the mode are
    // available from the moment the components are created.
    fw::GameEntry::SetContext(context);
    auto prefab = eng::Prefab::Parse(kStartScene, "Launcher.scene");
    ASSERT_TRUE(prefab);
    // ASSERT macros return from the enclosing function, which is why Launch has to return void.
    ASSERT_NE(eng::PrefabInstantiator(registry).Instantiate(*prefab, *world), nullptr);
    BuildViews();
    world->CreateNode("UserData")->AddComponent<game::UserDataComponent>();
    // The tests run without an audio system. The sound groups still keep their mute flags and
    // volumes, which is what the sound test reads back.
    Find<fw::SoundComponent>()->SetAudioSystem(nullptr);
    Find<fw::SceneComponent>()->SetComponentRegistry(&registry);

    // These lookups have to follow the instantiation and BuildViews, since the components they ask
    // for are created there. They are repeated on every Launch because the previous pointers died
    // with the previous world.
    GF::Base = Find<fw::BaseComponent>();
    GF::Config = Find<fw::ConfigComponent>()->Manager();
    GF::DataNode = &Find<fw::DataNodeComponent>()->Manager();
    GF::DataTable = Find<fw::DataTableComponent>()->Manager();
    GF::Debugger = Find<fw::DebuggerComponent>();
    GF::Event = &Find<fw::EventComponent>()->Manager();
    GF::Fsm = &Find<fw::FsmComponent>()->Manager();
    GF::Localization = Find<fw::LocalizationComponent>()->Manager();
    GF::Resource = &Find<fw::ResourceComponent>()->Manager();
    // The chain, not the pack format, is under test: packed modes read this test's plain files.
    GF::Resource->UseFiles();
    GF::Scene = Find<fw::SceneComponent>()->Manager();
    GF::Setting = &Find<fw::SettingComponent>()->Manager();
    GF::Sound = Find<fw::SoundComponent>()->Manager();
    GF::UserData = Find<game::UserDataComponent>();
    GF::BuiltinView = Find<game::BuiltinViewComponent>();
    // Covers the managers handed out as pointers and the two components added outside the scene
    // text. The managers returned by reference cannot be null.
    ASSERT_TRUE(GF::Config && GF::DataTable && GF::Localization && GF::Scene && GF::Sound && GF::UserData &&
                GF::BuiltinView);
    // The dictionary is a JSON file, so the helper has to be in place before the first frame
    // starts the chain that loads it.
    GF::Localization->SetLocalizationHelper(std::make_unique<game::JsonLocalizationHelper>());
  }

  // Returns the node rather than the RectTransform, so that callers can chain AddComponent or use
  // it as the next parent.
  eng::Node* Rect(eng::Node& parent, const char* name) {
    return &eng::RectTransform::CreateChild(parent, name)->GetNode();
  }
  // The Label child carries the caption that the retry test reads back from the Yes button.
  eng::Button* MakeButton(eng::Node& parent, const char* name) {
    eng::Node* node = Rect(parent, name);
    Rect(*node, "Label")->AddComponent<eng::Text>();
    return node->AddComponent<eng::Button>();
  }
  // Node names and nesting matter here: TextAt finds the texts by paths such as DialogBG/Title,
  // starting from the dialog. Launch calls this before it looks up the BuiltinViewComponent.
  void BuildViews() {
    eng::Node* canvas = world->CreateNode("UICanvasRoot");
    canvas->AddComponent<eng::Canvas>();
    eng::Node* dialog = Rect(*canvas, "TipsDialog");
    eng::Node* bg = Rect(*dialog, "DialogBG");
    Rect(*bg, "Title")->AddComponent<eng::Text>();
    Rect(*bg, "Content")->AddComponent<eng::Text>();
    noButton = MakeButton(*bg, "No");
    yesButton = MakeButton(*bg, "Yes");
    // Starts hidden, so a test that finds the dialog active knows that the chain opened it.
    dialog->SetActive(false);
    eng::Node* host = world->CreateNode("BuiltinView");
    // The host stays inactive until every view below is assigned, so the activation at the end
    // meets a component whose references are already filled in.
    host->SetActive(false);
    auto* views = host->AddComponent<game::BuiltinViewComponent>();
    views->tipsDialog = dialog;
    views->splashNode = Rect(*canvas, "Splash");
    views->loadingNode = Rect(*canvas, "Loading");
    views->adLoadingMask = Rect(*canvas, "AdMask");
    views->mJoystick = Rect(*canvas, "Joystick")->AddComponent<eng::Joystick>();
    host->SetActive(true);
  }

  fw::ProcedureBase* Current() const { return Find<fw::ProcedureComponent>()->CurrentProcedure(); }
  // A dynamic_cast of a null pointer gives null, so this is also false while no procedure is
  // running.
  template <typename T>
  bool IsCurrent() const {
    return dynamic_cast<T*>(Current()) != nullptr;
  }
  // The condition is tested before each step, so no frame runs if T is already current, and the
  // world stops on the frame that made it current. Running out of frames gives false; the default
  // 30 frames are half a second of game time.
  template <typename T>
  bool RunUntil(int maxFrames = 30) {
    for (int i = 0; i < maxFrames && !IsCurrent<T>(); ++i) Frame();
    return IsCurrent<T>();
  }
  // The step is fixed, so durations turn into exact frame counts whatever the speed of the
  // machine: 0.2 s is 12 frames.
  void Frame() { world->Step(1.0f / 60.0f); }
  // The path must name an existing node that has a Text, since both lookups are dereferenced
  // directly.
  std::string TextAt(const char* path) const {
    return GF::BuiltinView->tipsDialog->Find(path)->GetComponent<eng::Text>()->GetText();
  }

  procedures_test::AssetsFolder assets;
  eng::ComponentRegistry registry;
  // Declared after the registry and the asset folder, so it would be destroyed before them even
  // without the reset in TearDown.
  std::unique_ptr<eng::World> world;
  // Both buttons are owned by the world. BuildViews sets them again on each Launch, and they must
  // not be used after world.reset().
  eng::Button* noButton = nullptr;
  eng::Button* yesButton = nullptr;
};

TEST_F(StartUp, RegisteringTwiceKeepsOneFactoryPerProcedure) {
  eng::LogCapture log;
  // SetUp has already registered the procedures once, so this is the second registration.
  game::RegisterProcedures();
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
  for (const char* name :
       {"LunchProcedure", "CheckResourceProcedure", "PreloadProcedure", "ChangeSceneProcedure", "MenuProcedure"}) {
    EXPECT_NE(fw::ProcedureComponent::CreateProcedure(name), nullptr) << name;
  }
}

TEST_F(StartUp, RunsFromTheEntranceToTheMenuWithTheGameScene) {
  Launch();
  // The capture starts after Launch, so what is checked below was logged by the frames and not by
  // building the scene.
  eng::LogCapture log;
  ASSERT_TRUE(RunUntil<game::MenuProcedure>());

  EXPECT_TRUE(log.Contains("Lunch:初始化游戏设置.", eng::LogLevel::Info));
  bool menuLogged = false;
  for (const auto& entry : log.Entries()) {
    // The whole text is compared, so a longer message that merely begins with Menu does not count
    // as the menu's own line.
    menuLogged = menuLogged || (entry.text == "Menu" && entry.level == eng::LogLevel::Info);
  }
  EXPECT_TRUE(menuLogged);
  // The chain logs no error; the menu itself reports that this scene gives it no forms or entities.
  int chainErrors = 0;
  for (const auto& entry : log.Entries()) {
    // Searching backwards from position 0 can match only at the start of the text, so this skips
    // the messages that begin with "Menu:" and counts the other errors.
    if (entry.level >= eng::LogLevel::Error && entry.text.rfind("Menu:", 0) != 0) ++chainErrors;
  }
  EXPECT_EQ(chainErrors, 0);
  auto* preload = Find<fw::ProcedureComponent>()->GetProcedure<game::PreloadProcedure>();
  // The ten loads are eight data tables, one config and one dictionary.
  EXPECT_EQ(preload->TotalProgress(), 10);
  EXPECT_EQ(preload->LoadedProgress(), 10);
  EXPECT_EQ(GF::Config->GetInt("DEFAULT_COINS"), 50);
  EXPECT_EQ(GF::Localization->GetRawString("Tips"), "Heads up");
  EXPECT_EQ(Find<fw::ProcedureComponent>()->Manager().Fsm()->GetData(game::ProcedureData::NextScene), "Game");
  EXPECT_TRUE(GF::Scene->SceneIsLoaded("Assets/MainGame/Scene/Game.scene"));
  // The scene text opens this window, so finding it closed shows that the chain changed it.
  EXPECT_FALSE(GF::Debugger->ActiveWindow());
  EXPECT_FLOAT_EQ(GF::Debugger->WindowScale(), 1.5f);
  EXPECT_FLOAT_EQ(GF::BuiltinView->Joystick()->Opacity(), 0.0f);
  EXPECT_FALSE(fw::GameEntry::ShutdownRequested());
  // The splash, shown for the preload, fades out over 0.2 s once the menu is reached.
  EXPECT_TRUE(GF::BuiltinView->splashNode->ActiveSelf());
  // 20 frames are about 0.33 s, comfortably past the 12 frames that the fade takes.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FALSE(GF::BuiltinView->splashNode->ActiveSelf());
}

TEST_F(StartUp, PreloadChangesOnTheFirstUpdateAfterTheTenthSuccess) {
  Launch();
  int successes = 0;
  // The preload passes itself as the user data of its loads, so comparing the pointers leaves out
  // loads started by others. The procedure is looked up inside the handler because it does not
  // exist before the first frame.
  auto count = [&](const void* userData) {
    auto* preload = Find<fw::ProcedureComponent>()->GetProcedure<game::PreloadProcedure>();
    if (userData == preload) ++successes;
  };
  // The generic parameter lets one handler serve the three event classes, which all offer
  // UserData().
  const auto counted = [&](auto& e) { count(e.UserData()); };
  fw::EventSubscription configs = GF::Event->Subscribe<fw::LoadConfigSuccessEventArgs>(counted);
  fw::EventSubscription tables = GF::Event->Subscribe<fw::LoadDataTableSuccessEventArgs>(counted);
  fw::EventSubscription dictionaries = GF::Event->Subscribe<fw::LoadDictionarySuccessEventArgs>(counted);
  for (int i = 0; i < 30 && successes < 10; ++i) {
    Frame();
    if (successes < 10) {
      // This is checked from the first frame on, so the entrance has to hand over to the preload
      // within that frame unless all ten successes have already arrived.
      EXPECT_TRUE(IsCurrent<game::PreloadProcedure>());
    }
  }
  ASSERT_EQ(successes, 10);
  // The bus delivers after the procedures have updated, so the change waits for the next frame.
  EXPECT_TRUE(IsCurrent<game::PreloadProcedure>());
  Frame();
  EXPECT_TRUE(IsCurrent<game::ChangeSceneProcedure>());
}

TEST_F(StartUp, TheResourceCheckIsPassedOnlyOutsideTheSourceTreeMode) {
  struct Case {
    fw::ResourceMode mode;
    bool checks;
  };
  // The same plain files serve all three modes, so only the route through the chain differs. Its
  // trace is a log line beginning with "CheckResource:".
  for (const Case& c : {Case{fw::ResourceMode::DevResources, false}, Case{fw::ResourceMode::Package, true},
                        Case{fw::ResourceMode::Updatable, true}}) {
    Launch(c.mode);
    // A new capture for each round keeps the messages of one mode from counting for the next.
    eng::LogCapture log;
    ASSERT_TRUE(RunUntil<game::MenuProcedure>()) << static_cast<int>(c.mode);
    bool checked = false;
    for (const auto& entry : log.Entries()) checked = checked || entry.text.rfind("CheckResource:", 0) == 0;
    EXPECT_EQ(checked, c.checks) << static_cast<int>(c.mode);
    world.reset();
  }
}

TEST_F(StartUp, TheLanguageComesFromTheStoreOrTheDeviceMappedToTheThreeTheGameHas) {
  struct Case {
    const char* stored;  // null: a first start, nothing stored
    fw::Language system;
    fw::Language expected;
  };
  // A stored language wins over the device even when the game lacks it: Japanese stored on a
  // ChineseSimplified device gives English, not ChineseSimplified. The device decides only when
  // nothing is stored, and a device language the game lacks also ends as English.
  const Case cases[] = {
      {"Japanese", fw::Language::ChineseSimplified, fw::Language::English},
      {"ChineseTraditional", fw::Language::English, fw::Language::ChineseTraditional},
      {"Gibberish", fw::Language::ChineseSimplified, fw::Language::English},
      {nullptr, fw::Language::Japanese, fw::Language::English},
      {nullptr, fw::Language::ChineseSimplified, fw::Language::ChineseSimplified},
      {nullptr, fw::Language::Unspecified, fw::Language::English},
  };
  for (const Case& c : cases) {
    Launch();
    const std::string label =
        std::string(c.stored ? c.stored : "(nothing)") + " / " + std::string(fw::LanguageName(c.system));
    // All rounds share one data folder, so a language stored by the previous round could still be
    // there. Clearing, storing and setting the device language all happen before the first frame,
    // as the chain reads them once it runs.
    GF::Setting->RemoveAllSettings();
    // With a null case the key stays absent instead of being written as empty, which is what a
    // first start looks like.
    if (c.stored) GF::Setting->SetString("Setting.Language", c.stored);
    GF::Localization->SetSystemLanguage(c.system);
    ASSERT_TRUE(RunUntil<game::MenuProcedure>()) << label;
    EXPECT_EQ(GF::Localization->GetLanguage(), c.expected) << label;
    // The dictionary read is the one of the language applied.
    EXPECT_EQ(GF::Localization->GetRawString("Tips"), c.expected == fw::Language::English ? "Heads up" : "提示")
        << label;
    // Applying the language at start-up stores nothing.
    EXPECT_EQ(GF::Setting->GetString("Setting.Language", ""), c.stored ? c.stored : "") << label;
    world.reset();
  }
}

TEST_F(StartUp, StoredSoundSettingsAreAppliedToTheGroups) {
  Launch();
  // The key named after a group holds its mute flag, so true silences the group. Sound has no such
  // key written here and is expected to stay audible.
  GF::Setting->SetBool("Music", true);
  GF::Setting->SetBool("Vibrate", true);
  GF::Setting->SetFloat("Sound.Volume", 0.25f);
  // Reaching the preload is enough, because the stored values must be applied by the time it is
  // current.
  ASSERT_TRUE(RunUntil<game::PreloadProcedure>());
  EXPECT_TRUE(GF::Sound->GetSoundGroup("Music")->Mute());
  EXPECT_FALSE(GF::Sound->GetSoundGroup("Sound")->Mute());
  EXPECT_TRUE(GF::Sound->GetSoundGroup("Vibrate")->Mute());
  EXPECT_FLOAT_EQ(GF::Sound->GetSoundGroup("Sound")->Volume(), 0.25f);
  // Sound.Volume belongs to the Sound group alone, so Music keeps its full volume.
  EXPECT_FLOAT_EQ(GF::Sound->GetSoundGroup("Music")->Volume(), 1.0f);
}

TEST_F(StartUp, AFailedPreloadOffersARetryThatRestartsTheFramework) {
  struct Case {
    const char* missing;
    const char* title;  // upper-cased by the dialog
    const char* retry;
  };
  const Case cases[] = {
      {"DataTable/StoneTable.txt", "HEADS UP", "Try again"},
      {"Config/GameConfig.txt", "HEADS UP", "Try again"},
      // Without a dictionary the keys themselves, English text, are shown.
      {"Language/English.json", "TIPS", "Retry"},
  };
  for (const Case& c : cases) {
    // Puts back the file that the previous round removed, so that exactly one file is missing in
    // each round.
    assets.WriteStartUpData();
    assets.Remove(c.missing);
    Launch();
    eng::LogCapture log;
    // Runs all 30 frames instead of using RunUntil, since the expected outcome is that the chain
    // stays in the preload.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(IsCurrent<game::PreloadProcedure>()) << c.missing;
    ASSERT_TRUE(GF::BuiltinView->tipsDialog->ActiveSelf()) << c.missing;
    EXPECT_EQ(TextAt("DialogBG/Title"), c.title) << c.missing;
    EXPECT_EQ(TextAt("DialogBG/Content"), "Failed to load game data.") << c.missing;
    // The dialog offers nothing but the retry, so the No button has to be hidden.
    EXPECT_FALSE(noButton->GetNode().ActiveSelf()) << c.missing;
    ASSERT_TRUE(yesButton->GetNode().ActiveSelf()) << c.missing;
    EXPECT_EQ(yesButton->GetNode().GetComponentInChildren<eng::Text>(true)->GetText(), c.retry) << c.missing;
    EXPECT_GT(log.Count(eng::LogLevel::Error), 0) << c.missing;
    EXPECT_FALSE(fw::GameEntry::ShutdownRequested()) << c.missing;

    // The click only files a restart request, which the framework's owner would carry out. Taking
    // it on the next line also clears it, so the next round's check for no request starts from a
    // clean state.
    yesButton->OnClick().Invoke();
    EXPECT_EQ(fw::GameEntry::TakeShutdownRequest(), fw::ShutdownType::Restart) << c.missing;
    EXPECT_FALSE(GF::BuiltinView->tipsDialog->ActiveSelf()) << c.missing;
    world.reset();
  }
}

TEST_F(StartUp, AMissingGameSceneRestartsTheFramework) {
  // The preload does not need this file, so the chain gets through it and fails one step later, in
  // the scene change.
  assets.Remove("Scene/Game.scene");
  Launch();
  eng::LogCapture log;
  // Stops at the first request, so the procedure checked below is the one that was current when
  // the restart was asked for. Unlike the failed preload, this path needs no click.
  for (int i = 0; i < 30 && !fw::GameEntry::ShutdownRequested(); ++i) Frame();
  EXPECT_TRUE(log.Contains("加载场景失败,自动重启框架！", eng::LogLevel::Error));
  EXPECT_EQ(fw::GameEntry::TakeShutdownRequest(), fw::ShutdownType::Restart);
  EXPECT_TRUE(IsCurrent<game::ChangeSceneProcedure>());
}

// A Data pack that is missing, empty, damaged or hostile: every one of the preload's ten loads ends
// in its failure event, so the preload fails (offering its retry) instead of waiting for ever.
TEST_F(StartUp, ABrokenDataPackFailsEveryPreloadLoadWithItsFailureEvent) {
  // With remove set no pack is written at all and edit is not called. The edits capture nothing,
  // so the lambdas convert to plain function pointers.
  struct Case {
    const char* name;
    std::string (*edit)(std::string pack);  // from the scrambled pack as the build stores it
    bool remove;
  };
  const Case cases[] = {
      {"missing", [](std::string p) { return p; }, true},
      {"empty", [](std::string) { return std::string(); }, false},
      {"shorter than its scrambled head", [](std::string) { return std::string(100, 'x'); }, false},
      {"not an archive", [](std::string) { return std::string(4000, 'x'); }, false},
      {"cut in half", [](std::string p) { return p.substr(0, p.size() / 2); }, false},
      {"entries declaring 4 GiB",
       [](std::string p) {
         // These are the ZIP signatures of a central directory entry and of a local file header.
         // The uncompressed size lies 24 bytes into the first and 22 into the second, and both
         // copies are changed so that they agree.
         for (const std::string& sig : {std::string("PK\x01\x02"), std::string("PK\x03\x04")}) {
           const int sizeAt = sig[2] == 1 ? 24 : 22;
           for (size_t at = p.find(sig); at != std::string::npos; at = p.find(sig, at + 4)) {
             if (at < game::UtilityExt::Resource::kScrambledLength) continue;  // inside the scrambled head
             // Writes F0 FF FF FF, which read in little-endian order is 0xFFFFFFF0, 16 bytes short
             // of 4 GiB.
             for (int i = 0; i < 4; ++i) p[at + sizeAt + i] = static_cast<char>(0xF0 | (i == 0 ? 0 : 0x0F));
           }
         }
         return p;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assets.WriteStartUpData();
    // The index of the case, 0 to 5, gives each round a pack folder of its own.
    testing_support::TempFolder packs(std::string("_packs_") + std::to_string(&c - cases));
    // Holds all ten files that the preload asks for, so a failed load comes from the damage done
    // to the pack and not from an absent entry.
    std::map<std::string, std::string> entries;
    for (const char* relative :
         {"DataTable/UITable.txt", "DataTable/LevelTable.txt", "DataTable/ColorTable.txt",
          "DataTable/CameraViewTable.txt", "DataTable/UpgradeTable.txt", "DataTable/WeaponTable.txt",
          "DataTable/StoneTable.txt", "DataTable/PlayerTable.txt", "Config/GameConfig.txt", "Language/English.json"}) {
      entries[relative] = update_test::ReadFile(std::filesystem::path(assets.Assets()) / relative);
    }
    // Descramble is applied to a plain archive to get the stored, scrambled form, which relies on
    // the transform undoing itself when applied twice.
    const std::string pack =
        game::UtilityExt::Resource::Descramble(update_test::ZipBytes(std::filesystem::path(packs.Root()), entries));
    if (!c.remove) packs.Write("Data.pack", c.edit(pack));

    Launch(fw::ResourceMode::Package);
    // Has to come after Launch, which switches the resource manager to plain files.
    GF::Resource->UsePacks(packs.Root());
    GF::Resource->SetLoadResourceAgentHelper(std::make_unique<game::EncryptLoadResourceAgentHelper>());
    // The procedures are made when the state machine starts, on the first frame.
    const auto mine = [](const void* userData) {
      return userData == Find<fw::ProcedureComponent>()->GetProcedure<game::PreloadProcedure>();
    };
    int successes = 0;
    int failures = 0;
    // The comparison gives a bool, which adds 1 for the preload's own loads and 0 for others.
    const auto success = [&](auto& e) { successes += mine(e.UserData()); };
    const auto failure = [&](auto& e) { failures += mine(e.UserData()); };
    fw::EventSubscription subs[] = {
        GF::Event->Subscribe<fw::LoadConfigSuccessEventArgs>(success),
        GF::Event->Subscribe<fw::LoadDataTableSuccessEventArgs>(success),
        GF::Event->Subscribe<fw::LoadDictionarySuccessEventArgs>(success),
        GF::Event->Subscribe<fw::LoadConfigFailureEventArgs>(failure),
        GF::Event->Subscribe<fw::LoadDataTableFailureEventArgs>(failure),
        GF::Event->Subscribe<fw::LoadDictionaryFailureEventArgs>(failure),
    };
    // Both outcomes count towards the ten, so an unexpected success also ends the wait. A load
    // that never answers leaves the sum short after 60 frames, and the check for ten failures
    // reports it.
    for (int i = 0; i < 60 && successes + failures < 10; ++i) Frame();
    EXPECT_EQ(failures, 10);
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(IsCurrent<game::PreloadProcedure>());
    EXPECT_TRUE(GF::BuiltinView->tipsDialog->ActiveSelf());
    world.reset();
  }
}

}  // namespace
