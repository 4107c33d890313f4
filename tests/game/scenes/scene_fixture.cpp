#include "scene_fixture.h"

#include <unistd.h>

#include "build_settings.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/prefab.h"
#include "engine/assets/prefab_cache.h"
#include "engine/assets/prefab_instantiator.h"
#include "engine/registry/engine_asset_folder.h"
#include "engine/registry/project_settings.h"
#include "framework/base/game_entry.h"
#include "framework/entity/entity_component.h"
#include "framework/event/reference_pool.h"
#include "framework/ui_form/ui_component.h"
#include "game/shell/game_registration.h"
#include "game/shell/gf.h"

namespace scenes_test {
namespace {

// The registries are process-wide, as in the launcher, so they are filled once.
eng::ComponentRegistry& SceneRegistry() {
  static eng::EngineAssetFolder folder(AssetsRoot());
  static eng::ComponentRegistry registry;
  static const bool filled = [] {
    const eng::EngineComponentAssets sources = folder.Sources();
    game::RegisterGameComponents(registry, sources);
    game::RegisterGameComponents(fw::EntityComponent::Registry(), sources);
    game::RegisterGameComponents(fw::UIComponent::Registry(), sources);
    game::RegisterGameFactories();
    return true;
  }();
  (void)filled;
  return registry;
}

}  // namespace

std::string AssetsRoot() { return std::string(build_settings::kSourceDir) + "/assets"; }

SceneFixture::SceneFixture() {
  static const bool layers = eng::ProjectSettings::LoadFile(AssetsRoot() + "/ProjectSettings.json").has_value();
  EXPECT_TRUE(layers) << "assets/ProjectSettings.json does not load";
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  folder = std::filesystem::temp_directory_path() /
           ("orerush_scenes_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  fw::FrameworkContext context;
  context.world = world.get();
  context.dataDir = folder.string();
  context.assetsRoot = AssetsRoot();
  context.resourceMode = fw::ResourceMode::DevResources;
  fw::GameEntry::SetContext(context);
}

SceneFixture::~SceneFixture() {
  fw::GameEntry::ShutdownComponents();
  world.reset();
  EXPECT_TRUE(fw::GameEntry::Components().empty()) << "a framework component outlived its world";
  fw::ReferencePool::ClearAll();
  game::GF::ResetRegistry();
  fw::GameEntry::SetContext({});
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
  static eng::PrefabCache prefabs;
  std::shared_ptr<const eng::Prefab> scene = prefabs.Load(assetsRoot_ + "/Scene/" + sceneName + ".scene");
  if (!scene) return nullptr;
  eng::PrefabInstantiator instantiator(SceneRegistry(), prefabs.ResolverFor(assetsRoot_ + "/Prefabs"));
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
