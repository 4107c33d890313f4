/*
 * Builds framework scenes from JSON text and checks what comes up, what runs and what gets logged.
 * Build parses the text and instantiates it into the fixture's world through a component registry
 * that SetUp fills. Tests then step the world and look the services up through the global
 * GameEntry. The two procedures change nothing but a shared journal, whose order shows the path
 * from entrance to shutdown. Managers and procedures are read only after a frame has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/prefab.h"
#include "engine/assets/prefab_instantiator.h"
#include "engine/core/log.h"
#include "framework/base/base_component.h"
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
#include "framework_fixture.h"

namespace {

using components_test::FrameworkFixture;

// Global because procedures are registered by type and name, so a test has no instance to hand a
// log to. It outlives each test and must be emptied before a new run is read.
std::vector<std::string> gJournal;

// Leaves on its first update, so one entry journals one "Start.Update". OnUpdate is defined
// further down because ChangeState names NextProcedure, which is not declared yet here.
struct StartProcedure : fw::ProcedureBase {
  void OnInit(fw::ProcedureOwner&) override { gJournal.push_back("Start.Init"); }
  void OnEnter(fw::ProcedureOwner&) override { gJournal.push_back("Start.Enter"); }
  void OnUpdate(fw::ProcedureOwner& owner, float, float) override;
  // The flag tells a change of procedure from the framework going down, and the journal keeps the
  // two apart.
  void OnLeave(fw::ProcedureOwner&, bool isShutdown) override {
    gJournal.push_back(isShutdown ? "Start.Shutdown" : "Start.Leave");
  }
};
// Has no journal line for init or update, so however many frames it stays current, nothing appears
// between its enter and its leave.
struct NextProcedure : fw::ProcedureBase {
  void OnEnter(fw::ProcedureOwner&) override { gJournal.push_back("Next.Enter"); }
  void OnLeave(fw::ProcedureOwner&, bool isShutdown) override {
    gJournal.push_back(isShutdown ? "Next.Shutdown" : "Next.Leave");
  }
};
void StartProcedure::OnUpdate(fw::ProcedureOwner& owner, float, float) {
  gJournal.push_back("Start.Update");
  ChangeState<NextProcedure>(owner);
}

// Runs once, during static initialisation, for the whole program. The names must match those in
// the scenes' availableProcedureTypeNames. If the first registration fails, the second is not
// tried, and SetUp stops every test of the fixture.
const bool kRegistered = fw::ProcedureComponent::RegisterProcedure<StartProcedure>("StartProcedure") &&
                         fw::ProcedureComponent::RegisterProcedure<NextProcedure>("NextProcedure");

const char* kStartScene = R"({
  "name": "GameFramework",
  "components": [
    {"type": "EventComponent"}, {"type": "ResourceComponent"}, {"type": "DataTableComponent"},
    {"type": "ConfigComponent"}, {"type": "LocalizationComponent"}, {"type": "SettingComponent"},
    {"type": "DataNodeComponent"}, {"type": "FsmComponent"}, {"type": "SceneComponent"},
    {"type": "BaseComponent", "editorLanguage": "ChineseSimplified"},
    {"type": "ProcedureComponent", "availableProcedureTypeNames": ["StartProcedure", "NextProcedure"],
     "entranceProcedureTypeName": "StartProcedure"},
    {"type": "SoundComponent", "soundGroups": [
      {"name": "Sound", "agentCount": 4}, {"name": "Music", "agentCount": 1, "volume": 0.5},
      {"name": "Vibrate", "agentCount": 0, "mute": true}]},
    {"type": "DebuggerComponent", "activeWindow": true, "windowScale": 1.5, "consoleLines": 10}
  ]})";

class StartScene : public FrameworkFixture {
 protected:
  // Gives null both when the text does not parse and when the instantiator refuses a component. It
  // uses the fixture's current world, so after NewWorld the scene goes into the new one.
  eng::Node* Build(const std::string& text) {
    auto prefab = eng::Prefab::Parse(text, "Launcher.scene");
    return prefab ? eng::PrefabInstantiator(registry).Instantiate(*prefab, *world) : nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(kRegistered);
    ASSERT_TRUE(fw::RegisterFrameworkComponents(registry));
    gJournal.clear();
  }
  eng::ComponentRegistry registry;
};

// Asks the global registry, not the node just built, so it relies on the fixture leaving that
// registry empty between tests.
template <typename T>
bool Found() {
  return fw::GameEntry::GetComponent<T>() != nullptr;
}

TEST_F(StartScene, EveryServiceIsFoundWithTheFieldsOfTheScene) {
  ASSERT_NE(Build(kStartScene), nullptr);
  EXPECT_TRUE(Found<fw::EventComponent>() && Found<fw::ResourceComponent>() && Found<fw::DataTableComponent>() &&
              Found<fw::ConfigComponent>() && Found<fw::LocalizationComponent>() && Found<fw::SettingComponent>() &&
              Found<fw::DataNodeComponent>() && Found<fw::FsmComponent>() && Found<fw::SceneComponent>() &&
              Found<fw::BaseComponent>() && Found<fw::ProcedureComponent>() && Found<fw::SoundComponent>() &&
              Found<fw::DebuggerComponent>());
  EXPECT_EQ(fw::GameEntry::GetComponent<fw::BaseComponent>()->EditorLanguage(), fw::Language::ChineseSimplified);
  auto* debugger = fw::GameEntry::GetComponent<fw::DebuggerComponent>();
  EXPECT_TRUE(debugger->ActiveWindow());
  EXPECT_FLOAT_EQ(debugger->WindowScale(), 1.5f);
  EXPECT_EQ(debugger->Console().MaxLines(), 10u);

  // The component fields above are readable straight after the build; the managers and sound
  // groups are looked at once a frame has run.
  Frame();
  auto* sound = fw::GameEntry::GetComponent<fw::SoundComponent>();
  ASSERT_NE(sound->Manager(), nullptr);
  EXPECT_EQ(sound->Manager()->SoundGroupCount(), 3);
  EXPECT_EQ(sound->GetSoundGroup("Sound")->AgentCount(), 4);
  EXPECT_FLOAT_EQ(sound->GetSoundGroup("Music")->Volume(), 0.5f);
  EXPECT_TRUE(sound->GetSoundGroup("Vibrate")->Mute());
  EXPECT_NE(fw::GameEntry::GetComponent<fw::DataTableComponent>()->Manager(), nullptr);
  EXPECT_NE(fw::GameEntry::GetComponent<fw::SceneComponent>()->Manager(), nullptr);
}

TEST_F(StartScene, BadFieldsRefuseTheScene) {
  // In order: an unknown language, a group list that is an object, a group without a name, a
  // negative agent count, a volume that is not a number, and zero console lines. An agent count of
  // 0 is accepted, as "Vibrate" in the full scene shows.
  const char* cases[] = {
      R"({"name": "F", "components": [{"type": "BaseComponent", "editorLanguage": "Klingon"}]})",
      R"({"name": "F", "components": [{"type": "SoundComponent", "soundGroups": {"name": "Sound"}}]})",
      R"({"name": "F", "components": [{"type": "SoundComponent", "soundGroups": [{"agentCount": 1}]}]})",
      R"({"name": "F", "components": [{"type": "SoundComponent", "soundGroups": [{"name": "S", "agentCount": -1}]}]})",
      R"({"name": "F", "components": [{"type": "SoundComponent", "soundGroups": [{"name": "S", "volume": "loud"}]}]})",
      R"({"name": "F", "components": [{"type": "DebuggerComponent", "consoleLines": 0}]})",
  };
  for (const char* text : cases) {
    eng::LogCapture log;
    EXPECT_EQ(Build(text), nullptr) << text;
    EXPECT_GT(log.Count(eng::LogLevel::Error), 0) << text;
    // All cases share one world, so a component left behind by a refused scene would also spoil
    // the cases after it.
    EXPECT_TRUE(fw::GameEntry::Components().empty()) << text;
  }
}

TEST_F(StartScene, TheEntranceProcedureStartsOnTheFirstUpdateAndShutsDownWithTheFramework) {
  ASSERT_NE(Build(kStartScene), nullptr);
  // Building the scene runs no procedure. The first frame gives Init and Enter; the second gives
  // Update, Leave and "Next.Enter".
  EXPECT_TRUE(gJournal.empty());
  Frame();
  auto* procedures = fw::GameEntry::GetComponent<fw::ProcedureComponent>();
  EXPECT_NE(procedures->GetProcedure<StartProcedure>(), nullptr);
  Frame();
  EXPECT_NE(dynamic_cast<NextProcedure*>(procedures->CurrentProcedure()), nullptr);

  fw::GameEntry::ShutdownComponents();
  // Shutdown leaves the component itself alive in the world, so the pointer still holds and only
  // its current procedure is gone.
  EXPECT_EQ(procedures->CurrentProcedure(), nullptr);
  const std::vector<std::string> expected = {"Start.Init",  "Start.Enter", "Start.Update",
                                             "Start.Leave", "Next.Enter",  "Next.Shutdown"};
  EXPECT_EQ(gJournal, expected);
  Frame();  // a framework brought up again starts from the entrance
  EXPECT_EQ(gJournal.back(), "Start.Enter");
}

TEST_F(StartScene, AProcedureSetUpThatCanNotRunIsReportedOnce) {
  // In order: an unregistered name in the list, an entrance that is not in the list, and no
  // FsmComponent. Each scene still builds, since these faults show up only when the framework
  // starts.
  const char* cases[] = {
      R"({"name": "F", "components": [{"type": "FsmComponent"}, {"type": "BaseComponent"},
          {"type": "ProcedureComponent", "availableProcedureTypeNames": ["StartProcedure", "Unknown"],
           "entranceProcedureTypeName": "StartProcedure"}]})",
      R"({"name": "F", "components": [{"type": "FsmComponent"}, {"type": "BaseComponent"},
          {"type": "ProcedureComponent", "availableProcedureTypeNames": ["NextProcedure"],
           "entranceProcedureTypeName": "StartProcedure"}]})",
      R"({"name": "F", "components": [{"type": "BaseComponent"},
          {"type": "ProcedureComponent", "availableProcedureTypeNames": ["StartProcedure"],
           "entranceProcedureTypeName": "StartProcedure"}]})",
  };
  for (const char* text : cases) {
    NewWorld();
    gJournal.clear();
    ASSERT_NE(Build(text), nullptr) << text;
    // Opened after the build, so it counts only what the frames log. The second frame shows that
    // the error is not repeated.
    eng::LogCapture log;
    Frame();
    Frame();
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1) << text;
    EXPECT_EQ(fw::GameEntry::GetComponent<fw::ProcedureComponent>()->CurrentProcedure(), nullptr) << text;
    // Even the registered StartProcedure of the first case must not be initialised when another
    // name in its list is unknown.
    EXPECT_TRUE(gJournal.empty()) << text;
  }
}

TEST_F(StartScene, AReadCompletesAndIsAnnouncedWithinOneFrame) {
  // Columns are split by tabs and the first is empty: then come the name, a remark and the value,
  // so DEFAULT_COINS reads as 100.
  WriteAsset("Config/GameConfig.txt", "\tDEFAULT_COINS\tcoins at start\t100\n");
  ASSERT_NE(Build(kStartScene), nullptr);
  Frame();
  auto* events = fw::GameEntry::GetComponent<fw::EventComponent>();
  auto* config = fw::GameEntry::GetComponent<fw::ConfigComponent>()->Manager();
  // Only its address matters: it is passed as user data and must come back unchanged in the event.
  int owner = 0;
  const void* seen = nullptr;
  fw::EventSubscription sub = events->Subscribe<fw::LoadConfigSuccessEventArgs>(
      [&](fw::LoadConfigSuccessEventArgs& e) { seen = e.UserData(); });
  // The path starts with Assets/MainGame/, yet the file was written to Config/ under the assets
  // root, so that prefix stands for the root.
  config->ReadData("Assets/MainGame/Config/GameConfig.txt", &owner);
  Frame();
  EXPECT_EQ(seen, &owner);
  EXPECT_EQ(config->GetInt("DEFAULT_COINS"), 100);
}

TEST_F(StartScene, ServicesWithoutTheBusOrTheResourcesSayWhatIsMissing) {
  ASSERT_NE(Build(R"({"name": "F", "components": [{"type": "ResourceComponent"}, {"type": "ConfigComponent"}]})"),
            nullptr);
  eng::LogCapture log;
  Frame();
  EXPECT_EQ(fw::GameEntry::GetComponent<fw::ConfigComponent>()->Manager(), nullptr);
  EXPECT_TRUE(log.Contains("Config component can not work without the event component.", eng::LogLevel::Error));
  // Exactly one error also means that the ResourceComponent beside it starts without complaint.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
}

}  // namespace
