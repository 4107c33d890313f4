// What the test programs that build the game's own scenes share: the source assets, the component
// registries filled once per process as the launcher fills them, and a framework context over a fresh
// data folder named after the running test. Header-only: it is for programs that link the game.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "build_settings.h"
#include "engine/assets/component_registry.h"
#include "engine/core/world.h"
#include "engine/registry/engine_asset_folder.h"
#include "engine/registry/project_settings.h"
#include "framework/base/game_entry.h"
#include "framework/entity/entity_component.h"
#include "framework/ui_form/ui_component.h"
#include "game/procedures/game_registration.h"

namespace testing_support {

inline std::string GameAssetsRoot() { return std::string(build_settings::kSourceDir) + "/assets"; }

// The scene registry; the entity and form registries are filled alongside, and the factories made.
inline eng::ComponentRegistry& GameSceneRegistry() {
  static eng::EngineAssetFolder folder(GameAssetsRoot());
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

// Loads the project's layers once, makes <temp>/<prefix>_<pid>_<suite>_<test> afresh and sets a
// framework context for `world` with that data folder over the source assets. Answers the folder.
inline std::filesystem::path StartGameContext(eng::World& world, const std::string& prefix) {
  static const bool layers = eng::ProjectSettings::LoadFile(GameAssetsRoot() + "/ProjectSettings.json").has_value();
  EXPECT_TRUE(layers) << "assets/ProjectSettings.json does not load";
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      (prefix + "_" + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  fw::FrameworkContext context;
  context.world = &world;
  context.dataDir = folder.string();
  context.assetsRoot = GameAssetsRoot();
  context.resourceMode = fw::ResourceMode::DevResources;
  fw::GameEntry::SetContext(context);
  return folder;
}

}  // namespace testing_support
