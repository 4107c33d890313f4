/*
 * Turns tab-separated lines into typed table rows and checks every column, with one shared list of
 * cases for all the row classes tested. A case joins a class name, a factory, a filled line and a
 * check of the getters. The tests run the cases through good lines, lines with extra fields, lines
 * cut short or given a bad id, and the registry's lookup by name, so a class added to Cases() is
 * covered by all of these at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "framework/data_table/data_row_registry.h"
#include "game/data/camera_view_table.h"
#include "game/data/color_table.h"
#include "game/data/data_row_types.h"
#include "game/data/level_table.h"
#include "game/data/player_table.h"
#include "game/data/stone_table.h"
#include "game/data/ui_table.h"
#include "game/data/upgrade_table.h"
#include "game/data/weapon_table.h"

namespace {

// The check gets a base reference and casts it down with static_cast, so make and check of one
// case must name the same class.
struct RowCase {
  // Used both as the key in the registry and as the text expected in the error log.
  const char* rowClass;
  // A factory and not a finished row, so that each parse starts on a fresh object.
  std::function<std::unique_ptr<fw::DataRowBase>()> make;
  // Begins with a tab: the first field is empty and the id is the second, which the tests rely on
  // when they cut out or replace the id.
  std::string line;  // every column filled
  std::function<void(const fw::DataRowBase&)> check;
};

// Returns the base pointer, so the factories of all row classes fit the one std::function type in
// RowCase.
template <typename T>
std::unique_ptr<fw::DataRowBase> Make() {
  return std::make_unique<T>();
}

std::vector<RowCase> Cases() {
  return {
      {"UITable", Make<game::UITable>, "\t1\tGame HUD\t10\tGameUIForm\tfalse\tUIForm\t1\t2\tTRUE",
       [](const fw::DataRowBase& b) {
         const auto& r = static_cast<const game::UITable&>(b);
         // The fields are "", "1", "Game HUD", "10" and so on: the third is a remark that no
         // getter returns, and the sort order is the fourth.
         EXPECT_EQ(r.SortOrder(), 10);
         EXPECT_EQ(r.UIPrefab(), "GameUIForm");
         EXPECT_FALSE(r.PauseCoveredUI());
         EXPECT_EQ(r.UIGroup(), "UIForm");
         EXPECT_EQ(r.OpenAnimType(), 1);
         EXPECT_EQ(r.CloseAnimType(), 2);
         EXPECT_TRUE(r.EscapeClose());
       }},
      {"LevelTable", Make<game::LevelTable>, "\t3\t\t\"map3\"\tLevel3\t 90.5 \t12",
       [](const fw::DataRowBase& b) {
         const auto& r = static_cast<const game::LevelTable&>(b);
         // The line holds this name in quotes and the time as " 90.5 "; the quotes are dropped and
         // the spaces do not stop the number.
         EXPECT_EQ(r.MapTexName(), "map3");
         EXPECT_EQ(r.EnvPfbName(), "Level3");
         EXPECT_FLOAT_EQ(r.LimitTime(), 90.5f);
         EXPECT_FLOAT_EQ(r.ReduceAreaDuration(), 12.0f);
       }},
      {"ColorTable", Make<game::ColorTable>, "\t2\tred\t#FF0000",
       [](const fw::DataRowBase& b) { EXPECT_EQ(static_cast<const game::ColorTable&>(b).ColorHex(), "#FF0000"); }},
      {"CameraViewTable", Make<game::CameraViewTable>, "\t1\t\t0,12.5,-9\t\"0,1,0\"",
       [](const fw::DataRowBase& b) {
         const auto& r = static_cast<const game::CameraViewTable&>(b);
         // Tabs part the columns and commas the components, so a whole vector sits in one field,
         // with or without quotes round it.
         EXPECT_EQ(r.FollowOffset(), eng::Vec3(0, 12.5f, -9));
         EXPECT_EQ(r.AimOffset(), eng::Vec3(0, 1, 0));
       }},
      {"UpgradeTable", Make<game::UpgradeTable>, "\t2\t\t1\t0.2\t0.1\t1.5\t0.8\t1.2\t6\t150",
       [](const fw::DataRowBase& b) {
         const auto& r = static_cast<const game::UpgradeTable&>(b);
         // The eight values all differ, so a getter reading the wrong column would show. AIFreq's
         // column stands before Freq's.
         EXPECT_EQ(r.PlayerId(), 1);
         EXPECT_FLOAT_EQ(r.Atk(), 0.2f);
         EXPECT_FLOAT_EQ(r.AIAtk(), 0.1f);
         EXPECT_FLOAT_EQ(r.AIFreq(), 1.5f);
         EXPECT_FLOAT_EQ(r.Freq(), 0.8f);
         EXPECT_FLOAT_EQ(r.PowerRatio(), 1.2f);
         EXPECT_FLOAT_EQ(r.MoveSpeed(), 6.0f);
         EXPECT_EQ(r.CostNum(), 150);
       }},
      {"WeaponTable", Make<game::WeaponTable>, "\t1\t\tGun\tGunWeapon\tBullet\tExplode\t20\tshoot.wav\tboom.wav\t0.75",
       [](const fw::DataRowBase& b) {
         const auto& r = static_cast<const game::WeaponTable&>(b);
         EXPECT_EQ(r.WeaponPfb(), "Gun");
         EXPECT_EQ(r.WeaponLogic(), "GunWeapon");
         EXPECT_EQ(r.FirePfb(), "Bullet");
         EXPECT_EQ(r.ExpFxPfb(), "Explode");
         EXPECT_FLOAT_EQ(r.FireMoveSpeed(), 20.0f);
         EXPECT_EQ(r.ShootSound(), "shoot.wav");
         EXPECT_EQ(r.ExpSound(), "boom.wav");
         EXPECT_FLOAT_EQ(r.WeaponHeight(), 0.75f);
       }},
      {"StoneTable", Make<game::StoneTable>, "\t1\t\tStone\tFrag\t1.5\t2\t0.3\t-12",
       [](const fw::DataRowBase& b) {
         const auto& r = static_cast<const game::StoneTable&>(b);
         EXPECT_EQ(r.StonePfb(), "Stone");
         EXPECT_EQ(r.FragPfb(), "Frag");
         EXPECT_FLOAT_EQ(r.Hardness(), 1.5f);
         EXPECT_EQ(r.FragReward(), 2);
         EXPECT_FLOAT_EQ(r.FragSize(), 0.3f);
         EXPECT_EQ(r.FragCount(), -12);
       }},
      {"PlayerTable", Make<game::PlayerTable>, "\t4\t\tTruck\t2",
       [](const fw::DataRowBase& b) {
         const auto& r = static_cast<const game::PlayerTable&>(b);
         EXPECT_EQ(r.PlayerPfb(), "Truck");
         EXPECT_EQ(r.WeaponId(), 2);
       }},
  };
}

TEST(DataRows, FullLineFillsEveryColumnAndExtraFieldsAreIgnored) {
  for (const RowCase& c : Cases()) {
    // The longer line adds three fields, "extra", an empty one and "9", and must give the same
    // row.
    for (const std::string& line : {c.line, c.line + "\textra\t\t9"}) {
      auto row = c.make();
      ASSERT_TRUE(row->ParseDataRow(line, nullptr)) << c.rowClass << ": " << line;
      // Takes the text between the first two tabs: in "\t3\t\t..." the second tab is at index 2,
      // so one character from index 1 gives "3".
      const std::string idText = line.substr(1, line.find('\t', 1) - 1);
      EXPECT_EQ(std::to_string(row->Id()), idText) << c.rowClass;
      c.check(*row);
    }
  }
}

TEST(DataRows, OneColumnTooFewOrAnUnreadableColumnFails) {
  for (const RowCase& c : Cases()) {
    // Cuts at the last tab and drops the tab too, since a trailing tab would leave an empty
    // column, not a missing one.
    const std::string shortLine = c.line.substr(0, c.line.rfind('\t'));
    eng::LogCapture log;
    EXPECT_FALSE(c.make()->ParseDataRow(shortLine, nullptr)) << c.rowClass;
    EXPECT_TRUE(log.Contains(c.rowClass, eng::LogLevel::Error)) << c.rowClass;
    // Puts x in place of the id: "\t4\t\tTruck\t2" becomes "\tx\t\tTruck\t2", with the number of
    // columns unchanged.
    EXPECT_FALSE(c.make()->ParseDataRow("\tx" + c.line.substr(c.line.find('\t', 1)), nullptr)) << c.rowClass;
    EXPECT_FALSE(c.make()->ParseDataRow("", nullptr)) << c.rowClass;
  }
}

TEST(DataRows, UnreadableValuesOfEachKindFail) {
  // Each line has the full number of columns, so the failure can only come from the one value that
  // does not fit its type.
  const char* lines[] = {
      "\t1\t\tx\tGameUIForm\tfalse\tUIForm\t1\t2\ttrue",     // int
      "\t1\t\t10\tGameUIForm\tyes\tUIForm\t1\t2\ttrue",      // bool
      "\t1\t\t10\tGameUIForm\tfalse\tUIForm\t1.5\t2\ttrue",  // int written as a float
  };
  for (const char* line : lines) EXPECT_FALSE(game::UITable().ParseDataRow(line, nullptr)) << line;
  // The comma is no decimal point: "1,5" is refused, not read as 1.
  EXPECT_FALSE(game::LevelTable().ParseDataRow("\t1\t\tm\te\t1,5\t2", nullptr));     // float
  EXPECT_FALSE(game::CameraViewTable().ParseDataRow("\t1\t\t0,1\t0,1,0", nullptr));  // vector of two
}

TEST(DataRows, EveryRowClassIsRegisteredByItsName) {
  // Called twice, since a repeated registration must leave the entries checked below in place.
  game::RegisterDataRowTypes();
  game::RegisterDataRowTypes();
  for (const RowCase& c : Cases()) {
    const fw::DataRowType* type = fw::DataRowRegistry::Find(c.rowClass);
    ASSERT_NE(type, nullptr) << c.rowClass;
    // The row is seen through its base class, so typeid yields the class that make really built.
    EXPECT_EQ(type->type, std::type_index(typeid(*c.make()))) << c.rowClass;
  }
}

}  // namespace
