/*
 * Gives each scene test its own world and framework context, and turns a scene file into nodes of
 * that world. The asset root is held in the fixture for the paths Build forms and in the context
 * for the framework; UseAssets sets both, so it has to run before Build.
 */
#include "scene_fixture.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/prefab.h"
#include "engine/assets/prefab_cache.h"
#include "engine/assets/prefab_instantiator.h"
#include "framework/base/game_entry.h"
#include "framework/event/reference_pool.h"
#include "game/core/gf.h"
#include "support/game_scene_setup.h"

namespace scenes_test {
std::string AssetsRoot() { return testing_support::GameAssetsRoot(); }

SceneFixture::SceneFixture() { folder = testing_support::StartGameContext(*world, "orerush_scenes"); }

SceneFixture::~SceneFixture() {
  // The components are shut down while their world still exists; the registry is checked only once
  // the world is gone.
  fw::GameEntry::ShutdownComponents();
  world.reset();
  EXPECT_TRUE(fw::GameEntry::Components().empty()) << "a framework component outlived its world";
  fw::ReferencePool::ClearAll();
  game::GF::ResetRegistry();
  fw::GameEntry::SetContext({});
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

void SceneFixture::UseAssets(const std::string& root) {
  assetsRoot_ = root;
  fw::FrameworkContext context = fw::GameEntry::Context();
  context.assetsRoot = root;
  fw::GameEntry::SetContext(context);
}

eng::Node* SceneFixture::Build(const std::string& sceneName) {
  // Being static, the cache outlives the fixture and is shared by later tests in the same process.
  static eng::PrefabCache prefabs;
  std::shared_ptr<const eng::Prefab> scene = prefabs.Load(assetsRoot_ + "/Scene/" + sceneName + ".scene");
  if (!scene) return nullptr;
  eng::PrefabInstantiator instantiator(testing_support::GameSceneRegistry(),
                                       prefabs.ResolverFor(assetsRoot_ + "/Prefabs"));
  return instantiator.Instantiate(*scene, *world);
}

std::string SceneFixture::Complaints() const {
  std::string out;
  for (const eng::LogCapture::Entry& e : log->Entries()) {
    if (e.level >= eng::LogLevel::Warning) out += e.text + "\n";
  }
  return out;
}

}  // namespace scenes_test
