// Throw-away assets folder with the smallest data the start-up reads: one row per table, one value of
// configuration, a dictionary per language and an empty game scene.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace procedures_test {

// Owns one folder per process and test, so test programs running side by side do not share files.
// The assets and the writable data are siblings, which keeps stored settings out of the assets
// tree.
class AssetsFolder {
 public:
  AssetsFolder() {
    // There is test info only while a test is running, so an object of this class has to be made
    // inside a test or as a fixture member.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("orerush_procedures_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    // A process id can be reused, so leftovers of an earlier run that ended before its cleanup are
    // cleared first.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "assets");
    std::filesystem::create_directories(root_ / "data");
  }
  ~AssetsFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::string Assets() const { return (root_ / "assets").string(); }
  std::string Data() const { return (root_ / "data").string(); }

  // Creates missing parent folders and replaces an existing file. It is const because only the
  // disk changes, not the object.
  void Write(const std::string& relative, const std::string& text) const {
    const auto path = root_ / "assets" / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Removing a file that is not there is no error: the library call just returns false.
  void Remove(const std::string& relative) const { std::filesystem::remove(root_ / "assets" / relative); }

  void WriteStartUpData() const {
    // Rows start with a tab, so the first column is empty and the id 1 stands in the second.
    // Calling this method again restores files that a test removed.
    Write("DataTable/UITable.txt", "\t1\tHUD\t10\tGameUIForm\tFalse\tUIForm\t1\t0\tFalse\n");
    Write("DataTable/LevelTable.txt", "\t1\tSandy Start\tMap_Level01\tLevel01\t150.0\t20.0\n");
    Write("DataTable/ColorTable.txt", "\t1\tSunflower yellow\t#FFC93C\n");
    Write("DataTable/CameraViewTable.txt", "\t1\tPlay view\t0,14,-11\t0,1,0\n");
    Write("DataTable/UpgradeTable.txt", "\t1\tDune buggy\t1\t0.11\t0.07\t1.6\t1.0\t1.0\t4.0\t0\n");
    Write("DataTable/WeaponTable.txt",
          "\t1\tTank turret\tWeapon_Tank\tTankEntity\tBullet_Shell\tEffect/HitPuff\t12.0\tshot_cannon.wav\t"
          "hit_thud.wav\t0.45\n");
    Write("DataTable/StoneTable.txt", "\t1\tGold\tStone_Gold\tFrag_Gold\t0.75\t1\t0.3\t6\n");
    Write("DataTable/PlayerTable.txt", "\t1\tDune buggy\tSkin_Buggy\t2\n");
    Write("Config/GameConfig.txt", "\tDEFAULT_COINS\tMoney of a new player\t50\n");
    // Only English has "Retry"; both Chinese dictionaries hold "Tips" alone.
    Write("Language/English.json", R"({"Tips": "Heads up", "Retry": "Try again"})");
    Write("Language/ChineseSimplified.json", R"({"Tips": "提示"})");
    Write("Language/ChineseTraditional.json", R"({"Tips": "提示"})");
    Write("Scene/Game.scene", R"({"name": "Game"})");
  }

 private:
  std::filesystem::path root_;
};

}  // namespace procedures_test
