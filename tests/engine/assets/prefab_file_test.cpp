/*
 * Runs the prefab cache against real files in a temporary folder that each test creates and
 * removes. A test writes its JSON first and then loads it by full path. One test follows a prefab
 * from the cache into the instantiator, whose resolver goes back to the same cache for nested
 * prefabs. The other takes a single path through absent, malformed and valid content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/prefab_instantiator.h"
#include "engine/core/log.h"
#include "prefab_test_components.h"

namespace {

namespace fs = std::filesystem;

class PrefabFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    dir = fs::temp_directory_path() / ("prefab_files_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

  fs::path dir;
};

TEST_F(PrefabFiles, CacheReadsAFileOnceAndResolvesNestedPrefabsFromAFolder) {
  Write("Turret.prefab", R"({ "name": "Turret", "children": [ { "name": "Barrel" } ] })");
  Write("Vehicle.prefab", R"({ "name": "Vehicle", "children": [ { "name": "Weapon", "prefab": "Turret" } ] })");
  eng::PrefabCache cache;
  auto vehicle = cache.Load((dir / "Vehicle.prefab").string());
  ASSERT_NE(vehicle, nullptr);
  EXPECT_EQ(vehicle->SourceName(), "Vehicle.prefab");
  // The same pointer comes back, so the second load shares the first result.
  EXPECT_EQ(cache.Load((dir / "Vehicle.prefab").string()), vehicle);

  eng::World world;
  eng::ComponentRegistry registry;
  eng::PrefabInstantiator instantiator(registry, cache.ResolverFor(dir.string()));
  eng::Node* first = instantiator.Instantiate(*vehicle, world);
  eng::Node* second = instantiator.Instantiate(*vehicle, world);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->Find("Weapon/Barrel"), nullptr);
  EXPECT_NE(second->Find("Weapon/Barrel"), nullptr);
  // The two entries are Vehicle and the nested Turret; instantiating twice adds none.
  EXPECT_EQ(cache.Size(), 2u);
}

TEST_F(PrefabFiles, MissingOrBrokenFileIsReportedAndNotCached) {
  eng::PrefabCache cache;
  const std::string path = (dir / "Level1.prefab").string();
  {
    eng::LogCapture log;
    EXPECT_EQ(cache.Load(path), nullptr);
    EXPECT_TRUE(log.Contains("Can not open prefab file '" + path + "'", eng::LogLevel::Error));
  }
  Write("Level1.prefab", R"({ "name": )");
  {
    eng::LogCapture log;
    EXPECT_EQ(cache.Load(path), nullptr);
    EXPECT_TRUE(log.Contains("Level1.prefab: not valid JSON", eng::LogLevel::Error));
  }
  // The path has already failed twice, so a remembered failure would make this load return null.
  Write("Level1.prefab", R"({ "name": "Level1" })");
  EXPECT_NE(cache.Load(path), nullptr);
}

}  // namespace
