// The preload count and the scene change, driven step by step: the services are managers of the
// test, so every load completes only when the test says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/base/base_component.h"
#include "framework/base/game_entry.h"
#include "framework/components/procedure_component.h"
#include "framework/config/config_manager.h"
#include "framework/config/load_config_events.h"
#include "framework/data_node/data_node_manager.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/data_table/load_data_table_events.h"
#include "framework/event/event_manager.h"
#include "framework/fsm/fsm_manager.h"
#include "framework/localization/load_dictionary_events.h"
#include "framework/localization/localization_manager.h"
#include "framework/procedure/procedure_manager.h"
#include "framework/resource/resource_manager.h"
#include "framework/scene/scene_events.h"
#include "framework/scene/scene_manager.h"
#include "framework/setting/setting_manager.h"
#include "framework/sound/play_sound_events.h"
#include "framework/sound/sound_manager.h"
#include "game/core/gf.h"
#include "game/procedures/procedure_data.h"
#include "game/procedures/procedures.h"
#include "game/progress/user_data_component.h"
#include "procedure_assets.h"

namespace {

using game::GF;

// Holds each service as a plain member and points the GF registry at it, so the procedures work on
// managers that move only when a test updates them. Config, data table and localization managers
// are left out of Frame, so their loads do not finish by themselves.
class ProcedureSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before NewMachine, which creates the procedures by name.
    game::RegisterProcedures();
    fw::FrameworkContext context;
    context.world = &world;
    context.dataDir = assets.Data();
    context.assetsRoot = assets.Assets();
    fw::GameEntry::SetContext(context);
    base = world.CreateNode("Base")->AddComponent<fw::BaseComponent>();
    GF::Base = base;
    GF::Event = &events;
    GF::Resource = &resources;
    GF::Config = &config;
    GF::DataTable = &tables;
    GF::Localization = &localization;
    GF::DataNode = &nodes;
    GF::Setting = settings.get();
    GF::Scene = &scenes;
    GF::Sound = &sounds;
    GF::Fsm = &fsms;
    GF::UserData = world.CreateNode("UserData")->AddComponent<game::UserDataComponent>();
    scenes.SetComponentRegistry(&registry);
    // The scene change plays its music in the Music group, which has to exist for the play to be
    // attempted.
    sounds.AddSoundGroup("Music", 1);
    sounds.AddSoundGroup("Sound", 1);

    NewMachine();
  }
  // A fresh procedure machine, as the procedure component builds it.
  void NewMachine() {
    // The old machine goes first because the new one is registered under the same name. Tests that
    // loop over cases call this again to start each case with fresh procedures.
    fsms.Destroy(fw::ProcedureManager::kFsmName);
    procedures = fw::ProcedureManager();
    std::vector<std::unique_ptr<fw::ProcedureBase>> list;
    for (const char* name :
         {"LunchProcedure", "CheckResourceProcedure", "PreloadProcedure", "ChangeSceneProcedure", "MenuProcedure"}) {
      list.push_back(fw::ProcedureComponent::CreateProcedure(name));
      ASSERT_NE(list.back(), nullptr) << name;
    }
    ASSERT_TRUE(procedures.Initialize(fsms, std::move(list)));
  }
  void TearDown() override {
    // Destroying the machine makes the running procedure leave and unsubscribe, so it is done
    // while the services are still registered; only then are the GF pointers cleared, before the
    // members they point at are destroyed.
    fsms.Destroy(fw::ProcedureManager::kFsmName);
    GF::ResetRegistry();
    // Takes a restart request a failed scene load may have left, so that the next test does not
    // find it.
    fw::GameEntry::TakeShutdownRequest();
    fw::GameEntry::SetContext({});
  }

  // One frame of the services the procedures wait on, in the framework's order.
  void Frame() {
    // Loads advance before the scenes and sounds that wait for them, and events are delivered
    // last. A procedure therefore sees the result of a scene event in its own update one frame
    // later, which is why tests allow several frames.
    resources.Update();
    scenes.Update();
    sounds.Update();
    fsms.Update(1.0f / 60.0f, 1.0f / 60.0f);
    events.Update();
  }
  template <typename T>
  bool IsCurrent() const {
    // With no current procedure the cast gives null, so the answer is false.
    return dynamic_cast<T*>(procedures.CurrentProcedure()) != nullptr;
  }

  // Declaration order matters: the folder comes first because later members take paths from it,
  // and events and resources precede the managers built on them. Destruction runs backwards, so
  // the machine's managers go before the services.
  procedures_test::AssetsFolder assets;
  eng::World world;
  eng::ComponentRegistry registry;
  fw::BaseComponent* base = nullptr;
  fw::EventManager events;
  fw::ResourceManager resources{assets.Assets()};
  fw::ConfigManager config{events, resources};
  fw::DataTableManager tables{events, resources};
  fw::LocalizationManager localization{events, resources};
  fw::DataNodeManager nodes;
  std::unique_ptr<fw::SettingManager> settings = std::make_unique<fw::SettingManager>(assets.Data() + "/settings.db");
  fw::SceneManager scenes{events, resources, world};
  fw::SoundManager sounds{events, resources};
  fw::FsmManager fsms;
  fw::ProcedureManager procedures;
};

TEST_F(ProcedureSteps, TenPreloadSuccessesInAnyOrderLeadToTheSceneChangeAndForeignOnesDoNotCount) {
  // The config and data table managers are never updated here, so only the events below arrive.
  using Fire = void (*)(fw::EventManager&, const void*);
  std::vector<Fire> successes = {
      [](fw::EventManager& e, const void* u) { e.Fire(nullptr, fw::LoadConfigSuccessEventArgs::Create("c", 0, u)); },
      [](fw::EventManager& e, const void* u) {
        e.Fire(nullptr, fw::LoadDictionarySuccessEventArgs::Create("d", 0, u));
      },
  };
  // Eight tables join the config at index 0 and the dictionary at index 1, making ten; the orders
  // below use these indexes.
  for (int i = 0; i < 8; ++i) {
    successes.push_back([](fw::EventManager& e, const void* u) {
      e.Fire(nullptr, fw::LoadDataTableSuccessEventArgs::Create("t", 0, u));
    });
  }
  // Forwards, backwards, and mixed so that tables arrive before, between and after the config and
  // the dictionary.
  const std::vector<std::vector<int>> orders = {
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {2, 0, 3, 4, 1, 5, 6, 7, 8, 9}};
  // Only its address is used, as user data that cannot equal the procedure's pointer.
  const int foreign = 0;
  for (const auto& order : orders) {
    // A new machine for each order, so no successes are carried over from the one before.
    NewMachine();
    ASSERT_TRUE(procedures.StartProcedure<game::PreloadProcedure>());
    // The procedure passes itself as user data, so events carrying this pointer count as its own.
    const void* preload = procedures.CurrentProcedure();
    for (size_t i = 0; i < order.size(); ++i) {
      // Nine of ten have arrived here. If the three foreign successes counted, the total would be
      // twelve and the procedure would move on, so staying proves they are ignored.
      if (i + 1 == order.size()) {
        // One of every kind from another loader, just before the last one of ours.
        for (Fire f : {successes[0], successes[1], successes[2]}) f(events, &foreign);
        events.Fire(nullptr, fw::LoadDataTableFailureEventArgs::Create("t", "gone", &foreign));
        eng::LogCapture log;
        events.Update();
        // A foreign failure must not be logged as an error of this preload either.
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
        fsms.Update(0.0f, 0.0f);
        EXPECT_TRUE(IsCurrent<game::PreloadProcedure>());
      }
      successes[order[i]](events, preload);
      // Delivery runs the handlers; the machine's update after it is what gives the procedure its
      // chance to move on.
      events.Update();
      if (i + 1 < order.size()) {
        fsms.Update(0.0f, 0.0f);
        EXPECT_TRUE(IsCurrent<game::PreloadProcedure>()) << "after " << i + 1 << " successes";
      }
    }
    fsms.Update(0.0f, 0.0f);
    EXPECT_TRUE(IsCurrent<game::ChangeSceneProcedure>());
    // The preload leaves the scene's name in the machine's data, where the scene change reads it.
    EXPECT_EQ(procedures.Fsm()->GetData(game::ProcedureData::NextScene), "Game");
  }
}

TEST_F(ProcedureSteps, PreloadResetsTheDailyCountersBeforeTheSceneChange) {
  // A nonzero start value, so the zero read at the end can only come from a reset; the fallback of
  // -1 there would show a missing entry.
  GF::Setting->SetInt("UserData.SHOW_RATING_COUNT", 3);
  ASSERT_TRUE(procedures.StartProcedure<game::PreloadProcedure>());
  const void* preload = procedures.CurrentProcedure();
  // Ten successes of one kind are enough, because the procedure counts events and not kinds.
  for (int i = 0; i < 10; ++i) events.Fire(nullptr, fw::LoadDataTableSuccessEventArgs::Create("t", 0, preload));
  events.Update();
  fsms.Update(0.0f, 0.0f);
  ASSERT_TRUE(IsCurrent<game::ChangeSceneProcedure>());
  EXPECT_EQ(GF::Setting->GetInt("UserData.SHOW_RATING_COUNT", -1), 0);  // nothing stored: a new day
}

TEST_F(ProcedureSteps, EnteringTheSceneChangeAtAChangedSpeedResetsItBeforeTheLoad) {
  // Paused, slowed and doubled: none equals the normal speed of 1, so each case needs a reset.
  for (float speed : {0.0f, 0.5f, 2.0f}) {
    NewMachine();
    base->SetGameSpeed(speed);
    // Has to be set before the start, since entering the procedure already begins loading the
    // scene named here.
    procedures.Fsm()->SetData(game::ProcedureData::NextScene, "Game");
    ASSERT_TRUE(procedures.StartProcedure<game::ChangeSceneProcedure>());
    EXPECT_FLOAT_EQ(base->GameSpeed(), 1.0f) << speed;
    // No frame has run yet, so the load is still under way when the speed is checked.
    EXPECT_TRUE(scenes.SceneIsLoading("Assets/MainGame/Scene/Game.scene")) << speed;
  }
}

TEST_F(ProcedureSteps, TheSceneChangeClearsLoadedScenesAndGoesToTheMenuWithMusic) {
  assets.Write("Scene/Game.scene", R"({"name": "Game"})");
  assets.Write("Scene/Old.scene", R"({"name": "Old"})");
  // Loaded before the procedure starts, to give the scene change something to clear.
  scenes.LoadScene("Assets/MainGame/Scene/Old.scene");
  Frame();
  ASSERT_TRUE(scenes.SceneIsLoaded("Assets/MainGame/Scene/Old.scene"));
  std::vector<std::string> musicPlays;
  // Each failed play is recorded as group and asset, so the comparison at the end also proves that
  // the music was asked for once only.
  fw::EventSubscription playFailures = events.Subscribe<fw::PlaySoundFailureEventArgs>(
      [&](fw::PlaySoundFailureEventArgs& f) { musicPlays.push_back(f.SoundGroupName() + ":" + f.SoundAssetName()); });

  procedures.Fsm()->SetData(game::ProcedureData::NextScene, "Game");
  ASSERT_TRUE(procedures.StartProcedure<game::ChangeSceneProcedure>());
  // Stops as soon as the menu is reached; five frames without it fail the assertion instead of
  // looping on.
  for (int i = 0; i < 5 && !IsCurrent<game::MenuProcedure>(); ++i) Frame();
  ASSERT_TRUE(IsCurrent<game::MenuProcedure>());
  EXPECT_FALSE(scenes.SceneIsLoaded("Assets/MainGame/Scene/Old.scene"));
  EXPECT_TRUE(scenes.SceneIsLoaded("Assets/MainGame/Scene/Game.scene"));
  Frame();
  Frame();  // no audio device here, so the play is reported as failed, naming what was asked
  EXPECT_EQ(musicPlays, std::vector<std::string>{"Music:Assets/MainGame/Audio/MarovinthaleMusic.wav"});
}

TEST_F(ProcedureSteps, AnotherSceneThanTheGameStaysInTheSceneChange) {
  assets.Write("Scene/Other.scene", R"({"name": "Other"})");
  procedures.Fsm()->SetData(game::ProcedureData::NextScene, "Other");
  ASSERT_TRUE(procedures.StartProcedure<game::ChangeSceneProcedure>());
  // As many frames as the menu was allowed in the test above, so staying here is a decision and
  // not a slow load.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(scenes.SceneIsLoaded("Assets/MainGame/Scene/Other.scene"));
  EXPECT_TRUE(IsCurrent<game::ChangeSceneProcedure>());
}

TEST_F(ProcedureSteps, OnlyAFailureOfItsOwnSceneLoadRestartsTheFramework) {
  procedures.Fsm()->SetData(game::ProcedureData::NextScene, "Game");  // no such file
  ASSERT_TRUE(procedures.StartProcedure<game::ChangeSceneProcedure>());
  int foreign = 0;
  eng::LogCapture log;
  // A second missing scene, loaded with other user data, fails in the same round as the
  // procedure's own.
  scenes.LoadScene("Assets/MainGame/Scene/Missing.scene", 0, &foreign);
  resources.Update();
  scenes.Update();
  fsms.Update(0.0f, 0.0f);
  // The failure handlers run here, after the machine's update, so one round is enough for the log
  // and the request.
  events.Update();
  EXPECT_TRUE(log.Contains("加载场景失败,自动重启框架！", eng::LogLevel::Error));
  EXPECT_TRUE(log.Contains("Assets/MainGame/Scene/Game.scene", eng::LogLevel::Error));
  EXPECT_FALSE(log.Contains("Missing.scene", eng::LogLevel::Error));
  // Restarting is only requested; the procedure itself stays current, as the next check shows.
  EXPECT_EQ(fw::GameEntry::TakeShutdownRequest(), fw::ShutdownType::Restart);
  EXPECT_TRUE(IsCurrent<game::ChangeSceneProcedure>());
}

TEST_F(ProcedureSteps, LeavingUnsubscribesEveryHandler) {
  // Success and failure events of the three kinds of load the preload waits for.
  const std::vector<int> preloadEvents = {
      fw::LoadConfigSuccessEventArgs::EventId(),     fw::LoadDataTableSuccessEventArgs::EventId(),
      fw::LoadDictionarySuccessEventArgs::EventId(), fw::LoadConfigFailureEventArgs::EventId(),
      fw::LoadDataTableFailureEventArgs::EventId(),  fw::LoadDictionaryFailureEventArgs::EventId()};
  const std::vector<int> sceneEvents = {fw::LoadSceneSuccessEventArgs::EventId(),
                                        fw::LoadSceneFailureEventArgs::EventId(),
                                        fw::LoadSceneUpdateEventArgs::EventId()};
  ASSERT_TRUE(procedures.StartProcedure<game::PreloadProcedure>());
  for (int id : preloadEvents) EXPECT_TRUE(events.HasSubscribers(id)) << id;
  const void* preload = procedures.CurrentProcedure();
  // Ten config successes complete the count, so the procedure leaves in the normal way.
  for (int i = 0; i < 10; ++i) events.Fire(nullptr, fw::LoadConfigSuccessEventArgs::Create("c", 0, preload));
  events.Update();
  fsms.Update(0.0f, 0.0f);
  ASSERT_TRUE(IsCurrent<game::ChangeSceneProcedure>());
  for (int id : preloadEvents) EXPECT_FALSE(events.HasSubscribers(id)) << id;
  // Entering the scene change subscribes its own handlers, which also shows that HasSubscribers
  // can still answer yes at this point.
  for (int id : sceneEvents) EXPECT_TRUE(events.HasSubscribers(id)) << id;

  fsms.Destroy(fw::ProcedureManager::kFsmName);  // the framework shutting down
  for (int id : sceneEvents) EXPECT_FALSE(events.HasSubscribers(id)) << id;
}

}  // namespace
