/*
 * Checks the parsers that turn the text of a table cell into values, then the loading of whole
 * tables. The vector, colour and JSON parsers answer bad text with an empty result, while
 * ParseArray keeps going and puts a default in place of a bad element. The loading tests write a
 * table file into a temporary asset folder, call LoadDataTable, pump the managers once and read
 * the recorded success or failure events. The random colour test skips the files and feeds rows
 * straight to the table manager.
 */
#include "game/data/data_table_extension.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../../framework/data/data_test_support.h"
#include "engine/core/log.h"
#include "framework/data_table/load_data_table_events.h"
#include "game/data/color_table.h"
#include "game/data/level_table.h"
#include "game/data/stone_table.h"

namespace {

using game::DataTableExtension;

TEST(DataTableExtension, SplitDataRowTrimsQuotesAtBothEnds) {
  // Tabs separate the fields, so the leading tab gives an empty first one. All quotes at either
  // end of a field go, however many, and inner ones stay: "say "hi"" loses its first quote and its
  // last two and becomes say "hi.
  const auto fields = DataTableExtension::SplitDataRow("\t\"7\"\t\"\"remark\t\"say \"hi\"\"\t\"\"\"\t\tx\"y");
  const std::vector<std::string> expected = {"", "7", "remark", "say \"hi", "", "", "x\"y"};
  EXPECT_EQ(fields, expected);
}

TEST(DataTableExtension, FloatVectors) {
  struct Case {
    const char* text;
    bool ok;
    eng::Vec4 value;  // unused components 0
  };
  // Spaces around a number are accepted and components past the third are ignored, but a missing,
  // empty or non-numeric one fails the whole vector.
  const Case v3[] = {
      {"1.5,2,3", true, {1.5f, 2, 3, 0}},
      {"1,2,3,4", true, {1, 2, 3, 0}},
      {" -1 , 0.25 ,3 ", true, {-1, 0.25f, 3, 0}},
      {"1,2", false, {}},
      {"1,x,3", false, {}},
      {"", false, {}},
      {"1,,3", false, {}},
      {"1;2;3", false, {}},
  };
  for (const Case& c : v3) {
    auto v = DataTableExtension::ParseVector3(c.text);
    ASSERT_EQ(v.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(*v, eng::Vec3(c.value)) << c.text;
    }
  }
  // Comparing the optional with a plain value also fails when the optional is empty, so no
  // separate has_value check is needed.
  EXPECT_EQ(DataTableExtension::ParseVector2("4,5,6"), eng::Vec2(4, 5));
  EXPECT_FALSE(DataTableExtension::ParseVector2("4"));
  EXPECT_EQ(DataTableExtension::ParseVector4("1,2,3,4,5"), eng::Vec4(1, 2, 3, 4));
  EXPECT_FALSE(DataTableExtension::ParseVector4("1,2,3"));
  EXPECT_EQ(DataTableExtension::ParseRect("1,2,30,40"), (game::Rect{1, 2, 30, 40}));
  EXPECT_FALSE(DataTableExtension::ParseRect("1,2,30"));
}

TEST(DataTableExtension, IntVectorsColoursAndQuaternions) {
  EXPECT_EQ(DataTableExtension::ParseVector2Int("3,-4"), eng::Vec2i(3, -4));
  // A fraction is refused, not rounded down to 1.
  EXPECT_FALSE(DataTableExtension::ParseVector2Int("1.5,2"));
  EXPECT_EQ(DataTableExtension::ParseVector3Int("1,2,3,9"), eng::Vec3i(1, 2, 3));
  EXPECT_FALSE(DataTableExtension::ParseVector3Int("1,2"));

  auto color = DataTableExtension::ParseColor("1,0.5,0,0.25");
  ASSERT_TRUE(color);
  EXPECT_EQ(*color, eng::Color(1, 0.5f, 0, 0.25f));
  EXPECT_EQ(DataTableExtension::ParseColor("2,-1,0,1"), eng::Color(2, -1, 0, 1));  // taken as written
  EXPECT_FALSE(DataTableExtension::ParseColor("1,1,1"));

  // Each channel must be a whole number from 0 to 255, unlike ParseColor, which takes values
  // outside its usual range.
  EXPECT_EQ(DataTableExtension::ParseColor32("255,0,128,7"), (eng::Color32{255, 0, 128, 7}));
  EXPECT_FALSE(DataTableExtension::ParseColor32("256,0,0,0"));
  EXPECT_FALSE(DataTableExtension::ParseColor32("-1,0,0,0"));
  EXPECT_FALSE(DataTableExtension::ParseColor32("1.5,0,0,0"));

  auto q = DataTableExtension::ParseQuaternion("0,0,0,2");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->w, 2.0f);  // not normalised
  // Four different numbers pin down the order of the components: x, y, z, then w.
  q = DataTableExtension::ParseQuaternion("1,2,3,4");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->x, 1.0f);
  EXPECT_EQ(q->y, 2.0f);
  EXPECT_EQ(q->z, 3.0f);
  EXPECT_EQ(q->w, 4.0f);
}

struct Reward {
  std::string name;
  int amount = 0;
};
// Has to stand in the same namespace as Reward, where the JSON library looks up the conversion.
// The generated reader throws on a missing field, which the test below relies on.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Reward, name, amount)

TEST(DataTableExtension, JsonData) {
  auto json = DataTableExtension::ParseJsonData(R"({"a":[1,2],"b":"x"})");
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["a"][1], 2);
  auto reward = DataTableExtension::ParseJsonData<Reward>(R"({"name":"gold","amount":5})");
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->name, "gold");
  EXPECT_EQ(reward->amount, 5);

  // Three ways to fail: broken syntax, a missing field and a field of the wrong type. None may
  // throw out of the parser, and together they log three errors.
  eng::LogCapture log;
  EXPECT_FALSE(DataTableExtension::ParseJsonData("{not json"));
  EXPECT_FALSE(DataTableExtension::ParseJsonData<Reward>(R"({"name":"gold"})"));
  EXPECT_FALSE(DataTableExtension::ParseJsonData<Reward>(R"({"name":1,"amount":5})"));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 3);
}

TEST(DataTableExtension, ParseArray) {
  {
    eng::LogCapture log;
    // A bad element becomes 0 and keeps its place, so the elements after it do not shift.
    EXPECT_EQ(DataTableExtension::ParseArray<int>("1,x,3"), (std::vector<int>{1, 0, 3}));
    ASSERT_EQ(log.Count(eng::LogLevel::Error), 1);
    // rfind with position 0 is a "starts with" test; what follows the prefix is left open.
    EXPECT_EQ(log.Entries()[0].text.rfind("解析失败数据失败! 格式有误:x\nError:", 0), 0u) << log.Entries()[0].text;
  }
  // Blank text means no elements, not one bad element, so the result is empty.
  EXPECT_TRUE(DataTableExtension::ParseArray<int>("  ").empty());
  EXPECT_TRUE(DataTableExtension::ParseArray<int>("").empty());
  EXPECT_EQ(DataTableExtension::ParseArray<int>(" 4, -5 "), (std::vector<int>{4, -5}));
  EXPECT_EQ(DataTableExtension::ParseArray<float>("1.5,2"), (std::vector<float>{1.5f, 2.0f}));
  // Strings keep their spaces, and the trailing comma adds an empty last element.
  EXPECT_EQ(DataTableExtension::ParseArray<std::string>("a, b,"), (std::vector<std::string>{"a", " b", ""}));
  EXPECT_EQ(DataTableExtension::ParseArray<bool>("true,False"), (std::vector<bool>{true, false}));
  eng::LogCapture log;
  // The empty second and fourth elements each become 0, which accounts for the two errors.
  EXPECT_EQ(DataTableExtension::ParseArray<int>("1,,2,"), (std::vector<int>{1, 0, 2, 0}));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
}

TEST(DataTableExtension, Parse2DArray) {
  struct Case {
    const char* text;
    bool some;
    std::vector<std::vector<int>> value;
  };
  // Text between the bracketed groups is skipped. Blank input is a valid empty array, but other
  // text without one complete group fails. A group holding only a space gives an empty row.
  const Case cases[] = {
      {"[1,2][3]", true, {{1, 2}, {3}}},
      {"1,2", false, {}},
      {"  ", true, {}},
      {"", true, {}},
      {"[1] and [2,3] ", true, {{1}, {2, 3}}},
      {"[]", false, {}},  // a group needs one character or more
      {"[ ][4]", true, {{}, {4}}},
      {"[5", false, {}},
  };
  for (const Case& c : cases) {
    auto v = DataTableExtension::Parse2DArray<int>(c.text);
    ASSERT_EQ(v.has_value(), c.some) << c.text;
    if (c.some) {
      EXPECT_EQ(*v, c.value) << c.text;
    }
  }
}

using Recorder = data_test::LoadEventRecorder<fw::LoadDataTableSuccessEventArgs, fw::LoadDataTableFailureEventArgs>;

class LoadDataTableTest : public ::testing::Test {
 protected:
  LoadDataTableTest()
      : resources(assets.Root()),
        tables(events, resources),
        recorder(events, &fw::LoadDataTableSuccessEventArgs::DataTableAssetName,
                 &fw::LoadDataTableFailureEventArgs::DataTableAssetName) {}
  // Runs in the order a load travels: the file is read, the table parsed, the event delivered. One
  // call is therefore enough for the tests below.
  void Pump() {
    resources.Update();
    tables.Update();
    events.Update();
  }

  // The order of these members matters: the resource manager is built from the asset folder, the
  // tables from the events and resources, and the recorder from the events.
  data_test::TempAssets assets;
  fw::EventManager events;
  fw::ResourceManager resources;
  fw::DataTableManager tables;
  Recorder recorder;
};

TEST_F(LoadDataTableTest, NameWithSuffixMakesANamedTableFromThatFile) {
  assets.Write("DataTable/LevelTable_Hard.txt", "#\tId\t\tMap\tEnv\tLimit\tReduce\n\t1\t\tmap1\tLevel1\t60\t5\n");
  // Only its address counts: it goes in as user data and must come back unchanged in the event.
  const int owner = 0;
  DataTableExtension::LoadDataTable(tables, "LevelTable_Hard", &owner);
  // The table exists as soon as LoadDataTable returns, before Pump has read the file. The part
  // before the underscore picks the row type and the part after it names the table, so the unnamed
  // LevelTable stays absent.
  ASSERT_NE(tables.GetDataTable<game::LevelTable>("Hard"), nullptr);
  EXPECT_EQ(tables.GetDataTable<game::LevelTable>(), nullptr);
  Pump();
  ASSERT_EQ(recorder.successes.size(), 1u);
  EXPECT_EQ(recorder.successes[0].asset, "Assets/MainGame/DataTable/LevelTable_Hard.txt");
  EXPECT_EQ(recorder.successes[0].userData, &owner);
  const game::LevelTable* row = tables.GetDataTable<game::LevelTable>("Hard")->GetDataRow(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->EnvPfbName(), "Level1");
}

TEST_F(LoadDataTableTest, RowOneColumnShortFailsTheTableNamingTheLine) {
  assets.Write("DataTable/StoneTable.txt",
               "#\tId\t\tStone\tFrag\tHard\tReward\tSize\tCount\r\n"
               "\t1\t\tStone\tFrag\t1\t2\t0.3\t8\r\n"
               "\r\n"
               "\t2\t\tStone\tFrag\t1\t2\t0.3\r\n");
  const int owner = 0;
  DataTableExtension::LoadDataTable(tables, "StoneTable", &owner);
  Pump();
  ASSERT_EQ(recorder.failures.size(), 1u);
  EXPECT_EQ(recorder.failures[0].userData, &owner);
  EXPECT_NE(recorder.failures[0].error.find("'StoneTable' at line 4 '\t2\t\tStone\tFrag\t1\t2\t0.3'"),
            std::string::npos)
      << recorder.failures[0].error;
  EXPECT_TRUE(recorder.successes.empty());
  // The valid row ahead of the short one is not kept either.
  EXPECT_EQ(tables.GetDataTable<game::StoneTable>()->Count(), 0);
}

TEST_F(LoadDataTableTest, BadNamesWarnAndLoadNothing) {
  struct Case {
    const char* name;
    const char* warning;
  };
  // At most one underscore is allowed. The suffix is cut off before the type is looked up, so both
  // unknown names give the same warning.
  const Case cases[] = {
      {"", "Data table name is invalid."},
      {"LevelTable_Hard_Two", "Data table name is invalid."},
      {"NoSuchTable", "Can not get data row type with class name 'NoSuchTable'."},
      {"NoSuchTable_Hard", "Can not get data row type with class name 'NoSuchTable'."},
  };
  for (const Case& c : cases) {
    eng::LogCapture log;
    DataTableExtension::LoadDataTable(tables, c.name, nullptr);
    EXPECT_TRUE(log.Contains(c.warning, eng::LogLevel::Warning)) << c.name;
  }
  // A refused name leaves no empty table behind, and the pump below shows that no load was
  // started.
  EXPECT_EQ(tables.Count(), 0);
  Pump();
  EXPECT_EQ(recorder.Total(), 0u);
}

TEST_F(LoadDataTableTest, RandomColourComesFromTheColorTable) {
  eng::Random random(7);
  {
    eng::LogCapture log;
    EXPECT_EQ(DataTableExtension::GetRandomColor(tables, random), eng::Color::White());  // no table yet
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
  }
  auto* colors = tables.CreateDataTable<game::ColorTable>();
  std::string error;
  // With a single row the random pick has only one possible outcome.
  ASSERT_TRUE(tables.ParseData(*colors, "\t1\t\t#FF0000\n", nullptr, error));
  EXPECT_EQ(DataTableExtension::GetRandomColor(tables, random), eng::Color::Red());

  // Without this the red row could still be picked, and the next result would not be certain.
  colors->RemoveAllDataRows();
  // The row itself loads; the unreadable colour only shows when it is picked, as white.
  ASSERT_TRUE(tables.ParseData(*colors, "\t1\t\tnot a colour\n", nullptr, error));
  EXPECT_EQ(DataTableExtension::GetRandomColor(tables, random), eng::Color::White());

  colors->RemoveAllDataRows();
  ASSERT_TRUE(tables.ParseData(*colors, "\t1\t\t#F00\n\t2\t\tblue\n\t3\t\t#00FF0080\n", nullptr, error));
  std::set<std::tuple<float, float, float, float>> seen;
  // With three rows, 60 draws miss a given colour with a chance of about (2/3)^60, and the fixed
  // seed keeps the outcome the same from run to run.
  for (int i = 0; i < 60; ++i) {
    const eng::Color c = DataTableExtension::GetRandomColor(tables, random);
    seen.insert({c.r, c.g, c.b, c.a});
  }
  // The short form #F00 equals #FF0000, and the last two digits of #00FF0080 are the alpha: hex 80
  // is 128, hence 128/255.
  const std::set<std::tuple<float, float, float, float>> all = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 128.0f / 255.0f}};
  EXPECT_EQ(seen, all);
}

}  // namespace
