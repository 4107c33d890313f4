// Every level prefab builds through the real prefab loader with the game's component types, with no
// field left unread (a misspelt field would be silently ignored in play), and its spawn points and
// stones arrive in the components as the file gives them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "build_settings.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/prefab.h"
#include "engine/assets/prefab_instantiator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/registry/engine_asset_folder.h"
#include "engine/registry/project_settings.h"
#include "game/entities/player_data.h"
#include "game/procedures/game_registration.h"
#include "game/world/stone.h"
#include "support/offscreen_gl.h"

namespace {

const std::string kAssets = std::string(build_settings::kSourceDir) + "/assets";

// The parameter is the level number, which picks the prefab file to load.
class LevelPrefabs : public ::testing::TestWithParam<int> {};

TEST_P(LevelPrefabs, BuildWithEveryFieldRead) {
  testing_support::OffscreenGl gl;  // the height-map camera makes its render texture
  ASSERT_TRUE(gl.Ok()) << gl.Error();
  ASSERT_TRUE(eng::ProjectSettings::LoadFile(kAssets + "/ProjectSettings.json").has_value());
  eng::EngineAssetFolder folder(kAssets);
  eng::ComponentRegistry registry;
  game::RegisterGameComponents(registry, folder.Sources());

  char name[32];
  // Pads the number to two digits, so 1 gives Level01 and 10 gives Level10.
  std::snprintf(name, sizeof name, "Level%02d", GetParam());
  const std::string path = kAssets + "/Prefabs/Entity/" + name + ".prefab";
  std::shared_ptr<const eng::Prefab> prefab = eng::Prefab::Load(path);
  ASSERT_TRUE(prefab) << path;

  std::vector<std::string> complaints;
  // The sink writes into `complaints` by reference, so the vector is declared first and must
  // outlive the registration.
  const int sink = eng::Log::AddSink([&complaints](eng::LogLevel level, std::string_view text) {
    if (level >= eng::LogLevel::Warning) complaints.emplace_back(text);
  });
  eng::World world;
  eng::InstantiateOptions options;
  options.activate = false;  // the fields are read; nothing starts
  eng::Node* root = eng::PrefabInstantiator(registry).Instantiate(*prefab, world, options);
  // Removed before the checks below, because a failed ASSERT returns at once and would leave a
  // sink pointing at a dead local.
  eng::Log::RemoveSink(sink);
  // A null root may come without a logged complaint, so the message tests for an empty list before
  // it takes the first.
  ASSERT_NE(root, nullptr) << (complaints.empty() ? std::string() : complaints.front());
  EXPECT_TRUE(complaints.empty()) << complaints.size() << " complaints, the first: " << complaints.front();

  // The components hold what the file says.
  std::ifstream in(path);
  const nlohmann::json file = nlohmann::json::parse(in);
  std::map<std::string, const nlohmann::json*> spawnFields;
  // The spawn points are the children of the root's last child, and the player fields are the
  // first component of each. The map keeps pointers into `file`, which must stay alive and
  // unchanged. Two spawns of one name would share an entry and fail the count check below.
  for (const auto& spawn : file["children"].back()["children"]) spawnFields[spawn["name"]] = &spawn["components"][0];
  const std::vector<game::PlayerData*> spawns = root->GetComponentsInChildren<game::PlayerData>(true);
  ASSERT_EQ(spawns.size(), spawnFields.size());
  int locals = 0;
  for (const game::PlayerData* d : spawns) {
    // A node name that the file lacks makes `at` throw, which fails the test.
    const nlohmann::json& f = *spawnFields.at(d->GetNode().Name());
    locals += d->isLocalPlayer ? 1 : 0;
    EXPECT_EQ(d->isLocalPlayer, f["isLocalPlayer"].get<bool>());
    EXPECT_EQ(d->playerLv, f["playerLv"].get<int>());
    EXPECT_EQ(d->weaponLv, f["weaponLv"].get<int>());
    EXPECT_EQ(d->stoneRandomInfo.size(), f["stoneRandomInfo"].size());
    // The path is optional. Its length and the z of its last point, the third number of that
    // entry, are compared, not every point.
    if (f.contains("movePath")) {
      ASSERT_EQ(d->movePath.size(), f["movePath"].size()) << d->GetNode().Name();
      EXPECT_FLOAT_EQ(d->movePath.back().z, f["movePath"].back()[2].get<float>());
      EXPECT_FLOAT_EQ(d->triggerDistance, f["triggerDistance"].get<float>());
    }
  }
  EXPECT_EQ(locals, 1);
  const std::vector<game::Stone*> stones = root->GetComponentsInChildren<game::Stone>(true);
  // Without this check a level with no stones would pass the loop below unseen.
  ASSERT_FALSE(stones.empty());
  for (const game::Stone* s : stones) EXPECT_GE(s->mStoneId, 1);
  world.DestroyImmediate(root);
}

// The end of the range is exclusive, so levels 1 to 10 run, each as its own test.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelPrefabs, ::testing::Range(1, 11));

}  // namespace
