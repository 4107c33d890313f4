#include "node_tree.h"

#include <cstdio>
#include <cstdlib>

#include "engine/assets/component_registry.h"
#include "engine/assets/prefab.h"
#include "engine/assets/prefab_cache.h"
#include "engine/assets/prefab_instantiator.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/registry/engine_asset_folder.h"
#include "engine/registry/project_settings.h"
#include "engine/render/render_system.h"
#include "fuzz_support.h"
#include "game/procedures/game_registration.h"

namespace fuzz {
namespace {

struct Builder {
  Builder() : folder(AssetsDir()) {
    QuietLogs();
    if (!SharedGl()) std::abort();  // meshes and textures need a context; without one nothing is tested
    settings = eng::ProjectSettings::LoadFile(AssetsDir() + "/ProjectSettings.json");
    if (!settings) std::abort();
    game::RegisterGameComponents(registry, folder.Sources());
    game::RegisterGameFactories();
    settings->ApplyCollisionMatrix(eng::PhysicsWorld::Of(world));
    eng::RenderSystem::Of(world);
  }
  eng::EngineAssetFolder folder;
  std::optional<eng::ProjectSettings> settings;
  eng::ComponentRegistry registry;
  eng::PrefabCache prefabs;
  eng::World world;
};

}  // namespace

void BuildNodeTree(const uint8_t* data, size_t size, const char* sourceName, bool activate) {
  static Builder* builder = new Builder();  // kept for the process: GL objects outlive no context
  std::shared_ptr<const eng::Prefab> prefab = eng::Prefab::Parse(AsText(data, size), sourceName);
  if (!prefab) return;
  eng::PrefabInstantiator instantiator(builder->registry, builder->prefabs.ResolverFor(AssetsDir() + "/Prefabs"));
  eng::InstantiateOptions options;
  options.activate = activate;
  if (eng::Node* root = instantiator.Instantiate(*prefab, builder->world, options)) {
    builder->world.DestroyImmediate(root);
  }
  // The world keeps what it woke for its next frame's starts until a frame runs, as one does after
  // every build in the game; without it each input would leave them behind and cost a leak scan.
  builder->world.Step(0.0f);
}

}  // namespace fuzz
