#include "forms_fixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "build_settings.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/prefab.h"
#include "engine/assets/prefab_cache.h"
#include "engine/assets/prefab_instantiator.h"
#include "engine/registry/engine_asset_folder.h"
#include "engine/registry/project_settings.h"
#include "framework/base/game_entry.h"
#include "framework/components/scene_component.h"
#include "framework/entity/entity_component.h"
#include "framework/event/reference_pool.h"
#include "framework/localization/localization_manager.h"
#include "framework/procedure/procedure_base.h"
#include "framework/ui_form/ui_component.h"
#include "game/shell/fsm_extension.h"
#include "game/shell/game_registration.h"
#include "game/shell/menu_procedure.h"
#include "support/pump_until.h"

namespace forms_test {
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

FormsFixture::FormsFixture() {
  static const bool layers = eng::ProjectSettings::LoadFile(AssetsRoot() + "/ProjectSettings.json").has_value();
  EXPECT_TRUE(layers) << "assets/ProjectSettings.json does not load";
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  folder = std::filesystem::temp_directory_path() /
           ("orerush_forms_" + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  fw::FrameworkContext context;
  context.world = world.get();
  context.dataDir = folder.string();
  context.assetsRoot = AssetsRoot();
  context.resourceMode = fw::ResourceMode::DevResources;
  fw::GameEntry::SetContext(context);
}

FormsFixture::~FormsFixture() {
  fw::GameEntry::ShutdownComponents();
  world.reset();
  fw::ReferencePool::ClearAll();
  game::GF::ResetRegistry();
  fw::GameEntry::SetContext({});
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

bool FormsFixture::StartGame(int width, int height) {
  world->GetScreen().SetSize(width, height);
  static eng::PrefabCache prefabs;
  std::shared_ptr<const eng::Prefab> scene = prefabs.Load(AssetsRoot() + "/Scene/Start.scene");
  if (!scene) return false;
  eng::PrefabInstantiator instantiator(SceneRegistry(), prefabs.ResolverFor(AssetsRoot() + "/Prefabs"));
  if (!instantiator.Instantiate(*scene, *world)) return false;
  if (auto* scenes = fw::GameEntry::GetComponent<fw::SceneComponent>()) {
    scenes->SetComponentRegistry(&SceneRegistry());
    scenes->SetPrefabResolver(prefabs.ResolverFor(AssetsRoot() + "/Prefabs"));
  }
  const bool atMenu = testing_support::PumpUntil([&] {
    Frame();
    fw::ProcedureBase* now = game::GF::Fsm ? game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm) : nullptr;
    return dynamic_cast<game::MenuProcedure*>(now) != nullptr;
  });
  Frame();
  return atMenu && game::GF::UI && game::GF::Localization && game::GF::DataTable;
}

bool FormsFixture::UseDictionary(const std::string& language) {
  std::ifstream in(AssetsRoot() + "/Language/" + language + ".json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in || !game::GF::Localization) return false;
  game::GF::Localization->RemoveAllRawStrings();
  std::string error;
  return game::GF::Localization->ParseData(text.str(), nullptr, error);
}

void FormsFixture::BackFrame() {
  world->GetInput().PressBack();
  Frame();
  world->GetInput().BeginFrame();
}

std::string FormsFixture::Complaints() const {
  std::string out;
  for (const eng::LogCapture::Entry& e : log->Entries()) {
    if (e.level >= eng::LogLevel::Warning) out += e.text + "\n";
  }
  return out;
}

}  // namespace forms_test
