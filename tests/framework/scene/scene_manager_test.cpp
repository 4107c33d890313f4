/*
 * Tests loading and unloading scenes from real files in a temporary folder. LoadScene only starts
 * the work: the resource manager delivers the text on a later update, the scene manager builds the
 * node tree in the world, and the outcome travels as queued events. SceneEventLog turns those
 * events into lines, so a test can compare their exact order. Frame runs the managers in the order
 * that lets a result and its events arrive in the same frame.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/field_reader.h"
#include "engine/core/world.h"
#include "framework/resource/resource_manager.h"
#include "framework/scene/scene_events.h"
#include "framework/scene/scene_manager.h"

namespace {

const char* kGame = "Assets/MainGame/Scene/Game.scene";

// Shows that a component was really built from the scene file: the label proves its fields were
// read, the flag that Awake ran.
struct Marker : eng::Component {
  std::string label;
  bool awoken = false;
  void Awake() override { awoken = true; }
};

// Every scene event, as "<kind> <asset>" (progress as "Update <asset> <progress>").
class SceneEventLog {
 public:
  explicit SceneEventLog(fw::EventManager& events) : events_(events) {
    Listen<fw::LoadSceneSuccessEventArgs>("LoadSuccess");
    Listen<fw::LoadSceneFailureEventArgs>("LoadFailure");
    Listen<fw::UnloadSceneSuccessEventArgs>("UnloadSuccess");
    Listen<fw::UnloadSceneFailureEventArgs>("UnloadFailure");
    update_ = events.Subscribe<fw::LoadSceneUpdateEventArgs>([this](fw::LoadSceneUpdateEventArgs& u) {
      lines.push_back("Update " + u.SceneAssetName() + " " + std::to_string(static_cast<int>(u.Progress() * 100)));
      userData.push_back(u.UserData());
    });
  }

  std::vector<std::string> lines;
  // Filled in step with `lines`: the entry at an index belongs to the event at that index, until a
  // test clears one of the two.
  std::vector<const void*> userData;

 private:
  template <typename T>
  void Listen(const char* kind) {
    // The handler captures `this`, so the log must stay at its address while subscribed. `kind` is
    // kept as a bare pointer, which is fine for the string literals passed in.
    listeners_.push_back(events_.Subscribe<T>([this, kind](T& s) {
      lines.push_back(std::string(kind) + " " + s.SceneAssetName());
      userData.push_back(s.UserData());
    }));
  }

  fw::EventManager& events_;
  std::vector<fw::EventSubscription> listeners_;
  fw::EventSubscription update_;
};

// The process id and test name keep test processes running side by side apart, and leftovers under
// the same name are removed first. It needs a running test, because current_test_info is null
// outside one.
std::filesystem::path FreshFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto root =
      std::filesystem::temp_directory_path() / ("orerush_scene_" + std::to_string(::getpid()) + "_" + info->name());
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "Scene");
  return root;
}

class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    Write("Scene/Game.scene", R"({"name": "Game", "children": [
        {"name": "Level", "components": [{"type": "Marker", "label": "level"}]}]})");
    // Valid JSON that names an unregistered component, so the load gets past parsing and fails
    // while the tree is built.
    Write("Scene/Broken.scene", R"({"name": "Broken", "components": [{"type": "NoSuchComponent"}]})");
    Write("Scene/NotJson.scene", "{ this is not json");
    registry.Register<Marker>("Marker", [](Marker& m, eng::FieldReader& f) { m.label = f.String("label"); });
    scenes.SetComponentRegistry(&registry);
  }
  ~SceneManagerTest() override {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters because an exception
    // leaving a destructor ends the program.
    std::filesystem::remove_all(root_, ec);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a load
  // can read it.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(root_ / relative) << text; }

  // One framework frame inside a world frame, as the framework runs it.
  void Frame() {
    // Events come after resources and scenes; delivered earlier, what this frame's load queues
    // would be seen one frame late.
    resources.Update();
    scenes.Update();
    events.Update();
    world.Step(1.0f / 60.0f);
  }

  // Declaration order matters: the resource manager needs this path, and the scene manager needs
  // the bus, resources and world. The log comes last, so its subscriptions are dropped before the
  // bus is destroyed.
  std::filesystem::path root_ = FreshFolder();
  eng::World world;
  eng::ComponentRegistry registry;
  fw::EventManager events;
  fw::ResourceManager resources{root_.string()};
  fw::SceneManager scenes{events, resources, world};
  SceneEventLog log{events};
};

TEST_F(SceneManagerTest, LoadBuildsTheTreeOnALaterUpdateAndUnloadDestroysIt) {
  int owner = 0;
  scenes.LoadScene(kGame, 0, &owner);
  EXPECT_TRUE(scenes.SceneIsLoading(kGame));
  EXPECT_FALSE(scenes.SceneIsLoaded(kGame));
  EXPECT_EQ(world.RootCount(), 0u);

  Frame();
  EXPECT_FALSE(scenes.SceneIsLoading(kGame));
  ASSERT_TRUE(scenes.SceneIsLoaded(kGame));
  EXPECT_EQ(scenes.GetLoadedSceneAssetNames(), std::vector<std::string>{kGame});
  eng::Node* root = scenes.SceneRoot(kGame);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(world.Root(0), root);
  auto* marker = root->Find("Level")->GetComponent<Marker>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->label, "level");
  EXPECT_TRUE(marker->awoken);
  const std::vector<std::string> loaded = {"Update " + std::string(kGame) + " 0",
                                           "Update " + std::string(kGame) + " 100",
                                           "LoadSuccess " + std::string(kGame)};
  EXPECT_EQ(log.lines, loaded);
  // The user pointer comes back unchanged with the progress events as well as with the final one.
  for (const void* u : log.userData) EXPECT_EQ(u, &owner);

  log.lines.clear();
  scenes.UnloadScene(kGame, &owner);
  // From the call on the scene no longer counts as loaded, although its success event arrives with
  // the next frame.
  EXPECT_TRUE(scenes.SceneIsUnloading(kGame));
  EXPECT_FALSE(scenes.SceneIsLoaded(kGame));
  Frame();
  EXPECT_EQ(log.lines, std::vector<std::string>{"UnloadSuccess " + std::string(kGame)});
  EXPECT_EQ(world.RootCount(), 0u);
  EXPECT_TRUE(scenes.GetLoadedSceneAssetNames().empty());

  // Unloaded scenes load again.
  scenes.LoadScene(kGame);
  Frame();
  EXPECT_TRUE(scenes.SceneIsLoaded(kGame));
}

TEST_F(SceneManagerTest, LoadsThatFailLeaveNothingInTheWorld) {
  // The loads fail at different points: no file, a component nobody registered, text that is not
  // JSON, a path outside the asset root, and an empty name.
  const char* cases[] = {"Assets/MainGame/Scene/Missing.scene", "Assets/MainGame/Scene/Broken.scene",
                         "Assets/MainGame/Scene/NotJson.scene", "Scene/Outside.scene", ""};
  for (const char* asset : cases) {
    log.lines.clear();
    scenes.LoadScene(asset);
    Frame();
    Frame();
    ASSERT_FALSE(log.lines.empty()) << asset;
    // Compares the last line alone, because a load that got started may have logged progress
    // before it failed.
    EXPECT_EQ(log.lines.back(), "LoadFailure " + std::string(asset));
    EXPECT_FALSE(scenes.SceneIsLoaded(asset));
    EXPECT_FALSE(scenes.SceneIsLoading(asset));
    EXPECT_EQ(world.RootCount(), 0u) << asset;
  }
}

TEST_F(SceneManagerTest, ASceneLoadedOrLoadingTwiceFailsTheSecondLoad) {
  scenes.LoadScene(kGame);
  scenes.LoadScene(kGame);  // while loading
  Frame();
  scenes.LoadScene(kGame);  // while loaded
  Frame();
  // The second load's failure is queued during the call, so it lands between the first load's 0
  // and 100 and does not disturb that load. The last failure comes from the third call, made when
  // the scene is already there.
  const std::vector<std::string> expected = {"Update " + std::string(kGame) + " 0", "LoadFailure " + std::string(kGame),
                                             "Update " + std::string(kGame) + " 100",
                                             "LoadSuccess " + std::string(kGame), "LoadFailure " + std::string(kGame)};
  EXPECT_EQ(log.lines, expected);
  EXPECT_EQ(world.RootCount(), 1u);
}

TEST_F(SceneManagerTest, UnloadOfASceneThatIsNotLoadedFails) {
  scenes.UnloadScene(kGame);  // never loaded
  scenes.LoadScene(kGame);
  scenes.UnloadScene(kGame);  // still loading
  Frame();
  scenes.UnloadScene(kGame);
  scenes.UnloadScene(kGame);  // being unloaded already
  Frame();
  const std::string g = kGame;
  // The first two unload failures are queued at once, around the load's start event. Of the last
  // two calls the first is accepted, but its success comes after the other's failure.
  const std::vector<std::string> expected = {"UnloadFailure " + g,   "Update " + g + " 0", "UnloadFailure " + g,
                                             "Update " + g + " 100", "LoadSuccess " + g,   "UnloadFailure " + g,
                                             "UnloadSuccess " + g};
  EXPECT_EQ(log.lines, expected);
}

TEST_F(SceneManagerTest, ASceneWhoseRootWasDestroyedElsewhereCountsAsUnloaded) {
  scenes.LoadScene(kGame);
  Frame();
  // Destroys the root behind the scene manager's back; the manager has to notice this, or the
  // scene would count as loaded and could not be loaded again.
  world.Destroy(scenes.SceneRoot(kGame));
  world.Step(1.0f / 60.0f);
  EXPECT_FALSE(scenes.SceneIsLoaded(kGame));
  scenes.LoadScene(kGame);
  Frame();
  EXPECT_TRUE(scenes.SceneIsLoaded(kGame));
}

TEST_F(SceneManagerTest, ShutdownDestroysLoadedScenesAndDropsLoads) {
  scenes.LoadScene(kGame);
  Frame();
  scenes.LoadScene("Assets/MainGame/Scene/Broken.scene");
  // Delivers the start event of the second load now, so the clear below removes it and a later
  // line could only come from work that Shutdown failed to drop.
  events.Update();  // its start
  log.lines.clear();
  scenes.Shutdown();
  Frame();
  // Shutdown is silent: the loaded scene goes without an unload event and the pending load without
  // a failure.
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(world.RootCount(), 0u);
  EXPECT_TRUE(scenes.GetLoadingSceneAssetNames().empty());
}

}  // namespace
