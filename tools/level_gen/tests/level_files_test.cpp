// The checked-in levels are what the generator writes, and every level holds what play needs: one
// local spawn point near the sell point, rivals with patrol loops inside the walls, stones inside the
// map, apart from each other and out of the hole brushes' lanes, the out-of-play volumes below the
// ground, the height-map camera, and the planned spin blades, clear of the starts and the stones; and
// the plans grow harder: bigger maps, harder stones, more and better-armed rivals, more blades.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "asset_looks.h"
#include "level_layout.h"
#include "level_plan.h"
#include "prefab_text.h"
#include "vehicle_levels.h"

namespace {

using json = nlohmann::ordered_json;
using levelgen::LevelPlan;

// Paths are built from ORE_SOURCE_DIR, which the build must define, so the tests read the assets
// of the source tree.
const std::string kAssets = std::string(ORE_SOURCE_DIR) + "/assets";

// `node` points into the JSON tree that was walked, so that tree must stay alive and unchanged
// while any Placed is in use.
struct Placed {
  const json* node;
  float x, y, z;
};

// Every node with its position in the level (the generator's group nodes neither turn nor scale).
void Walk(const json& node, float px, float py, float pz, std::vector<Placed>& out) {
  // A node without a position stands where its parent does. Offsets simply add up: a group at (10,
  // 0, 5) with a child at (1, 0, -2) puts the child at (11, 0, 3).
  float x = px, y = py, z = pz;
  if (node.contains("position")) {
    x += node["position"][0].get<float>();
    y += node["position"][1].get<float>();
    z += node["position"][2].get<float>();
  }
  out.push_back({&node, x, y, z});
  if (node.contains("children")) {
    for (const json& child : node["children"]) Walk(child, x, y, z, out);
  }
}

// Gives the first component of that type, or null. The pointer leads into `node`, so never pass a
// temporary. A component with no "type" reads as an empty string instead of throwing.
const json* Component(const json& node, const std::string& type) {
  if (!node.contains("components")) return nullptr;
  for (const json& c : node["components"]) {
    if (c.value("type", std::string()) == type) return &c;
  }
  return nullptr;
}

// The parameter is the level number. The looks are loaded once for the suite and shared by its
// tests, since loading them again for each level would repeat the same work.
class LevelFiles : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    looks_ = new levelgen::AssetLooks(kAssets);
    std::string error;
    ASSERT_TRUE(looks_->Load(error)) << error;
  }
  static void TearDownTestSuite() {
    delete looks_;
    looks_ = nullptr;
  }
  static levelgen::AssetLooks* looks_;
};
levelgen::AssetLooks* LevelFiles::looks_ = nullptr;

TEST_P(LevelFiles, CheckedInFileIsWhatTheGeneratorWrites) {
  const LevelPlan plan = levelgen::PlanFor(GetParam());
  // Binary mode keeps line endings as they are on disk; the comparison below is byte for byte.
  std::ifstream in(kAssets + "/Prefabs/Entity/" + plan.Name() + ".prefab", std::ios::binary);
  ASSERT_TRUE(in) << plan.Name();
  std::stringstream text;
  text << in.rdbuf();
  // Compared inside EXPECT_TRUE rather than with EXPECT_EQ, so a mismatch prints the short hint
  // and not two whole prefabs.
  EXPECT_TRUE(text.str() == levelgen::PrefabText(levelgen::BuildLevel(plan, *looks_)))
      << plan.Name() << " is stale: run level_gen --assets assets";
}

// Checks a level built in memory, not the file on disk; the test above ties the two together. One
// pass over the nodes checks each by itself and sorts them into lists, then the lists are checked
// against each other, which has to wait until all nodes are seen.
TEST_P(LevelFiles, HoldsWhatPlayNeeds) {
  const LevelPlan plan = levelgen::PlanFor(GetParam());
  const levelgen::LevelSites sites = levelgen::SitesOf(plan);
  const json level = levelgen::BuildLevel(plan, *looks_);
  std::vector<Placed> nodes;
  Walk(level, 0, 0, 0, nodes);
  const float half = plan.mapSize / 2;
  // The map is a square centred on the origin. With a 30 m edge and a margin of 1, x = 13.9 is
  // inside and x = 14 is not.
  auto inside = [half](float x, float z, float margin) {
    return std::fabs(x) < half - margin && std::fabs(z) < half - margin;
  };

  int locals = 0, rivals = 0;
  std::vector<Placed> stones, brushes, blades, rivalStarts;
  bool sell = false, heightMap = false;
  for (const Placed& p : nodes) {
    const json& n = *p.node;
    if (const json* data = Component(n, "PlayerData")) {
      ASSERT_TRUE(inside(p.x, p.z, 1.0f)) << n["name"];
      const int lv = (*data)["playerLv"].get<int>();
      // The 10 here equals kMaxVehicleLevel; if that constant is raised, this bound has to follow.
      EXPECT_TRUE(lv >= 1 && lv <= 10) << n["name"];
      EXPECT_GE((*data)["weaponLv"].get<int>(), 1) << n["name"] << ": an empty carriage explodes at the first hit";
      if ((*data)["isLocalPlayer"].get<bool>()) {
        ++locals;
        EXPECT_LT(std::hypot(p.x - sites.sellX, p.z - sites.sellZ), 6.0f) << "the start is beside the sell point";
      } else {
        ++rivals;
        // Must stop the test when the key is missing: operator[] on a const JSON object requires
        // the key to exist.
        ASSERT_TRUE(data->contains("movePath"));
        ASSERT_FALSE((*data)["movePath"].empty()) << n["name"] << ": a rival patrols a path of at least one point";
        // Path points are [x, y, z] in level coordinates, not offsets from the rival, so they are
        // held against the walls without adding its position.
        for (const json& point : (*data)["movePath"]) {
          EXPECT_TRUE(inside(point[0].get<float>(), point[2].get<float>(), 1.0f)) << n["name"];
        }
        // Measured from the planned spawn site. The comparison is strict: a rival with a trigger
        // distance of 10 that stands 6 m along x and 8 m along z from the start is exactly 10 m
        // away and fails.
        EXPECT_GT(std::hypot(p.x - sites.spawnX, p.z - sites.spawnZ), (*data)["triggerDistance"].get<float>())
            << n["name"] << " must not wake at the start";
        rivalStarts.push_back(p);
      }
    }
    if (const json* stone = Component(n, "Stone")) {
      stones.push_back(p);
      const int id = (*stone)["mStoneId"].get<int>();
      EXPECT_NE(std::find(plan.stoneKinds.begin(), plan.stoneKinds.end(), id), plan.stoneKinds.end());
    }
    if (Component(n, "HoleBrush")) brushes.push_back(p);
    if (Component(n, "SpinBladePoint")) blades.push_back(p);
    if (Component(n, "SellPoint")) sell = true;
    if (n.value("name", std::string()) == "Map") {
      const json* camera = Component(n, "Camera");
      ASSERT_NE(camera, nullptr);
      // The mask must be exactly this one entry; an additional layer makes the arrays unequal.
      EXPECT_EQ((*camera)["cullingMask"], json::array({"Brush"}));
      heightMap = true;
    }
  }
  EXPECT_EQ(locals, 1);
  EXPECT_EQ(rivals, static_cast<int>(plan.rivals.size()));
  EXPECT_TRUE(sell);
  EXPECT_TRUE(heightMap);
  // Without this, a level with no stones would pass the loops below without checking anything.
  ASSERT_FALSE(stones.empty());

  for (size_t i = 0; i < stones.size(); ++i) {
    const Placed& a = stones[i];
    // A stone counts as a circle whose radius is half its x scale; brushes are measured the same
    // way.
    const float ra = (*a.node)["scale"][0].get<float>() / 2;
    EXPECT_TRUE(inside(a.x, a.z, ra)) << "stone outside the walls";
    for (const Placed& b : brushes) {
      const float rb = (*b.node)["scale"][0].get<float>() / 2;
      EXPECT_GT(std::hypot(a.x - b.x, a.z - b.z), rb + ra) << "a stone in a hole brush's lane";
    }
    // Starting at i + 1 checks each pair once and never a stone against itself.
    for (size_t j = i + 1; j < stones.size(); ++j) {
      const Placed& b = stones[j];
      const float rb = (*b.node)["scale"][0].get<float>() / 2;
      // Circles may overlap by a tenth. Two stones of scale 2 have radii adding up to 2, so their
      // centres must be more than 1.8 apart.
      EXPECT_GT(std::hypot(a.x - b.x, a.z - b.z), (ra + rb) * 0.9f) << "stones overlap";
    }
  }

  const float reach = levelgen::kSpinBladeReach;
  // The tool only warns when a level has room for fewer blades than planned; here that is a
  // failure.
  EXPECT_EQ(static_cast<int>(blades.size()), plan.spinBlades) << "room for every planned blade";
  for (size_t i = 0; i < blades.size(); ++i) {
    const Placed& b = blades[i];
    EXPECT_TRUE(inside(b.x, b.z, reach + 1.0f)) << "a blade's reach ends before the walls";
    EXPECT_GT(std::hypot(b.x - sites.spawnX, b.z - sites.spawnZ), reach + levelgen::kSpinBladeStartClearance)
        << "the start is safe";
    EXPECT_GT(std::hypot(b.x - sites.sellX, b.z - sites.sellZ), reach + 1.0f);
    EXPECT_GT(std::hypot(b.x - sites.upgradeX, b.z - sites.upgradeZ), reach + 1.0f);
    for (const Placed& r : rivalStarts) EXPECT_GT(std::hypot(b.x - r.x, b.z - r.z), reach + 1.0f) << "a rival's start";
    for (const Placed& s : stones) {
      EXPECT_GT(std::hypot(b.x - s.x, b.z - s.z), reach + (*s.node)["scale"][0].get<float>() / 2)
          << "a stone in a blade's sweep";
    }
    // Each blade sweeps a circle of radius `reach`, so two sweeps stay apart only when the centres
    // are more than twice that distance from each other.
    for (size_t j = i + 1; j < blades.size(); ++j) {
      EXPECT_GT(std::hypot(b.x - blades[j].x, b.z - blades[j].z), 2 * reach) << "blades' sweeps overlap";
    }
  }

  // Something that falls off the ground meets an out-of-play volume.
  bool below = false;
  for (const json& c : level["components"]) {
    if (!c.value("isTrigger", false)) continue;
    // The upper face is the centre plus half the height: a centre at -10 with height 4 tops out at
    // -8 and counts, while a centre at -1 with the same height reaches 1 and does not.
    const float top = c["center"][1].get<float>() + c["size"][1].get<float>() / 2;
    const bool coversMap = c["size"][0].get<float>() > plan.mapSize && c["size"][2].get<float>() > plan.mapSize;
    if (coversMap && top < 0.0f) below = true;
  }
  EXPECT_TRUE(below);
}

// Range leaves out its end, hence the + 1 to include the last shipped level.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelFiles, ::testing::Range(1, levelgen::kShippedLevels + 1));

// How hard a plan's rivals hit, from the game's tables: the strongest one's and all of them together.
struct Firepower {
  // Both stay 0 for a plan without rivals. Rivals of 3 and 5 give a strongest of 5 and a total of
  // 8.
  float strongest = 0.0f;
  float total = 0.0f;
};
Firepower FirepowerOf(const LevelPlan& plan, const std::map<int, levelgen::VehicleLevel>& levels) {
  Firepower f;
  for (const levelgen::RivalPlan& r : plan.rivals) {
    const auto row = levels.find(r.playerLv);
    // ASSERT macros can not be used in a function that returns a value, so the failure is recorded
    // here and the next line skips the row before it is dereferenced.
    EXPECT_NE(row, levels.end()) << plan.Name() << ": vehicle level " << r.playerLv;
    if (row == levels.end()) continue;
    f.strongest = std::max(f.strongest, row->second.Firepower());
    f.total += row->second.Firepower();
  }
  return f;
}

// Compares each shipped level with its predecessor, using default seeds. Starting at 2 keeps
// PlanFor(n - 1) at level 1 or above.
TEST(LevelPlans, GrowHarderLevelByLevelWithoutAWall) {
  std::map<int, levelgen::VehicleLevel> levels;
  std::string error;
  ASSERT_TRUE(levelgen::LoadVehicleLevels(kAssets, levels, error)) << error;
  for (int n = 2; n <= levelgen::kShippedLevels; ++n) {
    SCOPED_TRACE(n);
    const LevelPlan before = levelgen::PlanFor(n - 1), now = levelgen::PlanFor(n);
    EXPECT_GT(now.mapSize, before.mapSize);
    EXPECT_GE(now.spinBlades, before.spinBlades);
    EXPECT_LE(now.spinBlades, before.spinBlades + 1);
    const Firepower fireBefore = FirepowerOf(before, levels), fireNow = FirepowerOf(now, levels);
    EXPECT_GE(fireNow.strongest, fireBefore.strongest) << "the strongest rival is never weaker than before";
    EXPECT_GE(fireNow.total, fireBefore.total) << "the rivals together never hit softer";
    // stoneKinds runs from softest to hardest, so back() is the hardest kind; the list must not be
    // empty.
    EXPECT_GE(now.stoneKinds.back(), before.stoneKinds.back());
    EXPECT_GE(now.rivals.size(), before.rivals.size());
    EXPECT_LE(now.rivals.size(), before.rivals.size() + 1) << "at most one more rival";
    EXPECT_GE(now.playerLv, before.playerLv);
    // A level may trade its strongest rival for more of them; the rivals' levels together never drop.
    int strengthBefore = 0, strengthNow = 0, stackBefore = 0, stackNow = 0;
    for (const auto& r : before.rivals) strengthBefore += r.playerLv, stackBefore += r.weaponLv;
    for (const auto& r : now.rivals) strengthNow += r.playerLv, stackNow += r.weaponLv;
    EXPECT_GE(strengthNow, strengthBefore);
    EXPECT_GE(stackNow, stackBefore) << "the rivals' starting stacks never shrink";
    if (n > levelgen::kHandPlannedLevels) {
      // Past the hand-planned levels the curve is smooth: no level hits much harder than the one before.
      EXPECT_LT(fireNow.total, fireBefore.total * 1.2f);
      // Limits growth in area, not edge: from level 10's 70 m, 4900 square metres may grow to just
      // under 5145, an edge of about 71.7 m.
      EXPECT_LT(now.mapSize * now.mapSize, before.mapSize * before.mapSize * 1.05f);
      EXPECT_LE(now.rivals.back().npcMoveSpeedScale, 0.9f) << "never faster than nine tenths of the player";
    }
    if (n >= 3) {
      // One step may leave the total unchanged, as the check above allows equality, but two steps
      // together must raise it.
      EXPECT_GT(fireNow.total, FirepowerOf(levelgen::PlanFor(n - 2), levels).total) << "harder every two levels";
    }
  }
  EXPECT_EQ(levelgen::PlanFor(1).spinBlades, 0) << "the first level is gentle";
  EXPECT_GT(levelgen::PlanFor(levelgen::kShippedLevels).spinBlades, 0);
  // The last level's leader carries the saucer, the first level's rival the toy soldier.
  const auto lead = [&levels](int n) {
    // Starts from vehicle level 1, which is also the answer for a plan without rivals. On a tie
    // the earlier choice stays.
    int best = 1;
    for (const auto& r : levelgen::PlanFor(n).rivals) {
      if (levels.at(r.playerLv).Firepower() > levels.at(best).Firepower()) best = r.playerLv;
    }
    return levels.at(best).weaponLogic;
  };
  EXPECT_EQ(lead(1), "SoldierEntity");
  EXPECT_EQ(lead(levelgen::kShippedLevels), "SpaceshipEntity");
  EXPECT_EQ(levelgen::PlanFor(1).mapSize, 30.0f);
  // These exact sizes pin the ends of the curve: 10 m over 20 levels, or half a metre per level on
  // average. Changing the curve's ends means changing them here.
  EXPECT_EQ(levelgen::PlanFor(levelgen::kHandPlannedLevels).mapSize, 70.0f);
  EXPECT_EQ(levelgen::PlanFor(levelgen::kShippedLevels).mapSize, 80.0f);
}

// The curve keeps going past the shipped levels, within its bounds: valid upgrade levels, a map no
// larger than 85 m, at most eight rivals.
TEST(LevelPlans, PlansPastTheShippedLevelsStayInBounds) {
  // Samples the first level past the shipped ones, two farther along, and the highest number the
  // tool accepts.
  for (const int n : {levelgen::kShippedLevels + 1, 60, 200, levelgen::kMaxLevels}) {
    SCOPED_TRACE(n);
    const LevelPlan plan = levelgen::PlanFor(n);
    EXPECT_LE(plan.mapSize, 85.0f);
    EXPECT_LE(plan.rivals.size(), 8u);
    EXPECT_LE(plan.playerLv, levelgen::kMaxVehicleLevel);
    for (const auto& r : plan.rivals) {
      EXPECT_GE(r.playerLv, 1);
      EXPECT_LE(r.playerLv, levelgen::kMaxVehicleLevel);
      EXPECT_GT(r.stopDistance, 1.0f);
    }
  }
}

// The level table is the generator's: one row per shipped level, each naming its own prefab.
TEST(LevelPlans, LevelTableHasTheGeneratorsRowForEveryLevel) {
  std::ifstream in(kAssets + "/DataTable/LevelTable.txt", std::ios::binary);
  ASSERT_TRUE(in);
  std::string line, rows;
  int count = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // getline drops the newline, so it is put back to match the generated rows, which carry their
    // own.
    rows += line + "\n";
    ++count;
  }
  std::string want;
  for (int n = 1; n <= levelgen::kShippedLevels; ++n) want += levelgen::LevelTableRow(levelgen::PlanFor(n));
  EXPECT_EQ(count, levelgen::kShippedLevels);
  EXPECT_EQ(rows, want) << "LevelTable.txt is stale: run level_gen --assets assets";
}

TEST(LevelPlans, SameSeedSameLevelOtherSeedOtherStones) {
  levelgen::AssetLooks looks(kAssets);
  std::string error;
  ASSERT_TRUE(looks.Load(error)) << error;
  // The first two builds share one AssetLooks, so their equality also shows that building a level
  // leaves nothing behind in the looks that would alter the next.
  const std::string a = levelgen::PrefabText(levelgen::BuildLevel(levelgen::PlanFor(3, 42), looks));
  const std::string b = levelgen::PrefabText(levelgen::BuildLevel(levelgen::PlanFor(3, 42), looks));
  const std::string c = levelgen::PrefabText(levelgen::BuildLevel(levelgen::PlanFor(3, 43), looks));
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace
