// Looks copied into a level keep working there: nested prefab references are inlined, node-reference
// fields are rewritten to start at the look's place in the level, and a missing look is a stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "asset_looks.h"
#include "vehicle_levels.h"

namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Each test gets a new folder holding one good stone table and no prefabs, then adds just the
// files it is about. Looks it does not write therefore count as missing, which Load accepts.
class AssetLooksFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    // The remove_all clears what an aborted run with the same id may have left.
    dir_ = fs::temp_directory_path() / ("level_gen_looks_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "DataTable");
    fs::create_directories(dir_ / "Prefabs" / "Entity");
    Write("DataTable/StoneTable.txt",
          "#\tStoneTable\n#\tId\tRemark\tStonePfb\tFragPfb\tHardness\tFragReward\tFragSize\tFragCount\n"
          "\t1\tGold\tStone_Gold\tFrag_Gold\t0.75\t1\t0.3\t6\n");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(dir_ / relative, std::ios::binary) << text;
  }
  fs::path dir_;
};

TEST_F(AssetLooksFolder, NestedPrefabsAreInlinedAndReferencesFollowTheLook) {
  // Coin refers to its own child by a name relative to Coin. Once Coin sits inside another look,
  // that reference has to gain the whole path down to it.
  Write("Prefabs/Entity/Coin.prefab",
        R"({"name": "Coin", "components": [{"type": "Spin", "axisNode": "Face"}], "children": [{"name": "Face"}]})");
  Write("Prefabs/Entity/SellPoint.prefab", R"({"name": "SellPoint",
      "components": [{"type": "SellPoint", "sellStonePoint": "Drop", "label": "Drop zone", "self": ".",
                      "pair": ["Drop", "Post"], "mixed": ["Drop", "nowhere"]}],
      "children": [{"name": "Drop"}, {"name": "Post", "prefab": "Coin", "position": [0, 2, 0]}]})");
  levelgen::AssetLooks looks(dir_);
  std::string error;
  ASSERT_TRUE(looks.Load(error)) << error;

  // The second argument replaces the root's name, and the third is the path that references start
  // with. "Drop" becomes "Points/Sell/Drop", and "." becomes the path itself.
  const json placed = levelgen::PlaceLook(looks.Look("SellPoint"), "Sell", "Points/Sell");
  EXPECT_EQ(placed["name"], "Sell");
  const json& sell = placed["components"][0];
  EXPECT_EQ(sell["sellStonePoint"], "Points/Sell/Drop");
  EXPECT_EQ(sell["self"], "Points/Sell");
  EXPECT_EQ(sell["pair"], json::array({"Points/Sell/Drop", "Points/Sell/Post"}));
  EXPECT_EQ(sell["label"], "Drop zone") << "a text that names no node stays";
  EXPECT_EQ(sell["mixed"], json::array({"Drop", "nowhere"})) << "a list is a reference list only when all are nodes";

  const json& post = placed["children"][1];
  // Inlining replaces the "prefab" key with the nested file's content, while the name and position
  // of the referring node win: the result is called Post, not Coin.
  EXPECT_FALSE(post.contains("prefab"));
  EXPECT_EQ(post["name"], "Post");
  EXPECT_EQ(post["position"], json::array({0, 2, 0}));
  EXPECT_EQ(post["children"][0]["name"], "Face");
  EXPECT_EQ(post["components"][0]["axisNode"], "Points/Sell/Post/Face") << "the nested file's own reference";
}

// No prefab exists in this folder, yet Load must succeed, because a missing look is no error at
// the top level.
TEST_F(AssetLooksFolder, MissingLooksAreStandInsAndNamed) {
  levelgen::AssetLooks looks(dir_);
  std::string error;
  ASSERT_TRUE(looks.Load(error)) << error;
  // The vectors are compared in order: the four fixed looks come first, then the stone that the
  // table's row names. Frag_Gold is not expected in the list although the row names it too.
  EXPECT_EQ(looks.Placeholders(),
            (std::vector<std::string>{"Ground", "HoleBrush", "SellPoint", "UpgradePoint", "Stone_Gold"}));
  EXPECT_TRUE(looks.Look("Stone_Gold").is_object());
  EXPECT_EQ(looks.StoneKinds().at(1).fragSize, 0.3f);
}

TEST_F(AssetLooksFolder, BrokenFilesAreRefused) {
  struct Case {
    const char* name;
    const char* file;
    const char* text;
  };
  for (const Case& c :
       {Case{"not JSON", "Prefabs/Entity/Ground.prefab", "{ nope"},
        Case{"missing nested", "Prefabs/Entity/Ground.prefab", R"({"name": "G", "children": [{"prefab": "Gone"}]})"},
        Case{"nesting cycle", "Prefabs/Entity/Ground.prefab",
             R"({"name": "G", "children": [{"prefab": "Entity/Ground"}]})"},
        Case{"short table row", "DataTable/StoneTable.txt", "\t1\tGold\tStone_Gold\n"}}) {
    // The fixture has already run SetUp once; running it again for each case wipes the folder and
    // restores the good table. Otherwise the broken Ground.prefab of an earlier case would still
    // be there, and the table case would fail for the wrong reason.
    SetUp();
    Write(c.file, c.text);
    levelgen::AssetLooks looks(dir_);
    std::string error;
    EXPECT_FALSE(looks.Load(error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

// Follows the chain of tables: the third column of an upgrade row picks a player row, whose last
// column picks a weapon row. Level 2 goes to player 2, then weapon 3, and so to Weapon_Saucer,
// whose prefab is searched for fire points.
TEST_F(AssetLooksFolder, VehicleLevelsKnowTheirWeaponAndHowManyProjectilesAShotLaunches) {
  Write("DataTable/WeaponTable.txt",
        "#\tWeaponTable\n\t1\tgun\tWeapon_Gun\tTankEntity\n\t3\tsaucer\tWeapon_Saucer\tSpaceshipEntity\n");
  Write("DataTable/PlayerTable.txt", "\t1\tsmall\tSkin_A\t1\n\t2\tbig\tSkin_B\t3\n");
  Write("DataTable/UpgradeTable.txt",
        "\t1\tfirst\t1\t0.2\t0.1\t2.0\n"
        "\t2\tsaucer\t2\t0.2\t0.3\t1.5\n");
  // Two rows of fire points, three and two: five projectiles a shot. The gun's own points do not count.
  Write("Prefabs/Entity/Weapon_Saucer.prefab", R"({"name": "S", "children": [{"name": "Body", "children": [
      {"name": "FirePointsA", "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}]},
      {"name": "FirePointsB", "children": [{"name": "d"}, {"name": "e"}]}]}]})");
  Write("Prefabs/Entity/Weapon_Gun.prefab",
        R"({"name": "G", "children": [{"name": "FirePointsA", "children": [{"name": "a"}, {"name": "b"}]}]})");
  std::map<int, levelgen::VehicleLevel> levels;
  std::string error;
  ASSERT_TRUE(levelgen::LoadVehicleLevels(dir_, levels, error)) << error;
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels.at(1).weaponPfb, "Weapon_Gun");
  EXPECT_EQ(levels.at(1).projectiles, 1);
  // Firepower is projectiles times the fifth column divided by the sixth: 1 * 0.1 / 2.0 = 0.05
  // here, and 5 * 0.3 / 1.5 = 1.0 for level 2. The fourth column plays no part.
  EXPECT_FLOAT_EQ(levels.at(1).Firepower(), 0.05f);
  EXPECT_EQ(levels.at(2).weaponLogic, "SpaceshipEntity");
  EXPECT_EQ(levels.at(2).projectiles, 5);
  EXPECT_FLOAT_EQ(levels.at(2).Firepower(), 1.0f);

  struct Case {
    const char* name;
    const char* upgradeRows;
  };
  // Only the upgrade table changes between the cases, so the other tables and the prefabs stay
  // good and each refusal comes from the row shown. Model 7 has no row in the player table, and a
  // zero in the last column would be a division by zero in Firepower.
  for (const Case& c : {Case{"a model that is not there", "\t1\tfirst\t7\t0.2\t0.1\t2.0\n"},
                        Case{"no time between shots", "\t1\tfirst\t1\t0.2\t0.1\t0\n"},
                        Case{"short row", "\t1\tfirst\t1\t0.2\n"}, Case{"no rows", "#\tonly a comment\n"}}) {
    Write("DataTable/UpgradeTable.txt", c.upgradeRows);
    // Without this, a message left by an earlier case would satisfy the check that an error was
    // given.
    error.clear();
    EXPECT_FALSE(levelgen::LoadVehicleLevels(dir_, levels, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
