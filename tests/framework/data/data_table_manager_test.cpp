/*
 * Exercises data tables from tab-separated text to typed rows, covering parsing, queries, size
 * limits, asynchronous loading and the registry of row classes. ParseData fills a table at once,
 * whereas ReadData and LoadDataTable finish over later updates and report through events on the
 * bus. Text is taken whole or not at all: a bad line or an exceeded limit leaves the table as it
 * was. Two small row classes stand in for real ones, and a second fixture adds a helper that loads
 * one text into a fresh table.
 */
#include "framework/data_table/data_table_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data_test_support.h"
#include "engine/core/log.h"
#include "framework/data_table/load_data_table_events.h"
#include "framework/data_table/value_text.h"

namespace {

// id in field 1, an int in field 3, a name in field 4; "throw" in field 3 throws.
class NumberRow final : public fw::DataRowBase {
 public:
  int Id() const override { return id_; }
  int Value() const { return value_; }
  const std::string& Label() const { return label_; }
  // Splits at tabs and keeps empty fields, so "\t7\t\t70\tseven" becomes "", "7", "", "70",
  // "seven". Fields past the fifth are ignored, and a false result or an exception both make the
  // manager reject the line.
  bool ParseDataRow(std::string_view line, const void*) override {
    std::vector<std::string> f;
    size_t start = 0;
    while (true) {
      size_t tab = line.find('\t', start);
      // With no further tab the count is npos, which takes the rest of the line as the last field.
      f.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    // Guards the reads of fields 3 and 4 below.
    if (f.size() < 5) return false;
    if (f[3] == "throw") throw std::runtime_error("boom");
    label_ = f[4];
    return fw::TryParseInt32(f[1], id_) && fw::TryParseInt32(f[3], value_);
  }

 private:
  int id_ = 0;
  int value_ = 0;
  std::string label_;
};

// A second row class, needed only to show that tables and registered names are kept apart by
// class. No test here parses text into it.
class OtherRow final : public fw::DataRowBase {
 public:
  int Id() const override { return 0; }
  bool ParseDataRow(std::string_view, const void*) override { return true; }
};

using Recorder = data_test::LoadEventRecorder<fw::LoadDataTableSuccessEventArgs, fw::LoadDataTableFailureEventArgs>;

class DataTableManagerTest : public ::testing::Test {
 protected:
  DataTableManagerTest()
      : resources(assets.Root()),
        tables(events, resources),
        recorder(events, &fw::LoadDataTableSuccessEventArgs::DataTableAssetName,
                 &fw::LoadDataTableFailureEventArgs::DataTableAssetName) {
    // Runs before each test. Registering the same class under the same name again changes nothing
    // and still answers true, so the repetition does no harm.
    fw::DataRowRegistry::Register<NumberRow>("NumberRow");
  }
  // One frame of the services, in the host's order.
  void Pump() {
    resources.Update();
    tables.Update();
    events.Update();
  }

  // The folder, bus and resources come first because the table manager and recorder are built from
  // them, and they are destroyed last.
  data_test::TempAssets assets;
  fw::EventManager events;
  fw::ResourceManager resources;
  fw::DataTableManager tables;
  Recorder recorder;
};

TEST_F(DataTableManagerTest, ParsesRowsAndAnswersQueries) {
  auto* t = tables.CreateDataTable<NumberRow>();
  ASSERT_NE(t, nullptr);
  std::string error;
  // The rows arrive as 7, 2, 5 with mixed line ends, and a blank line lies between them. The exact
  // label "seven" checked below also shows that the CR is not left on the last field.
  ASSERT_TRUE(tables.ParseData(*t, "#\tId\t\tValue\tLabel\r\n\t7\t\t70\tseven\r\n\r\n\t2\t\t20\ttwo\n\t5\t\t50\tfive",
                               nullptr, error))
      << error;
  EXPECT_EQ(t->Count(), 3);
  ASSERT_NE(t->GetDataRow(7), nullptr);
  EXPECT_EQ(t->GetDataRow(7)->Value(), 70);
  EXPECT_EQ(t->GetDataRow(7)->Label(), "seven");
  EXPECT_TRUE(t->HasDataRow(5));
  EXPECT_FALSE(t->HasDataRow(6));
  EXPECT_EQ(t->GetDataRow(6), nullptr);
  EXPECT_EQ(t->MinIdDataRow()->Id(), 2);
  EXPECT_EQ(t->MaxIdDataRow()->Id(), 7);
  std::vector<int> ids;
  for (const NumberRow* r : t->GetAllDataRows()) ids.push_back(r->Id());
  // Rows come back in ascending id order, not in the order of the text.
  EXPECT_EQ(ids, (std::vector<int>{2, 5, 7}));
  EXPECT_EQ(t->FullName(), "NumberRow");
}

TEST_F(DataTableManagerTest, EmptyTableHasNoMinOrMaxRow) {
  auto* t = tables.CreateDataTable<NumberRow>();
  // Callers must be ready for null here, since an empty table has no row to point to.
  EXPECT_EQ(t->MinIdDataRow(), nullptr);
  EXPECT_EQ(t->MaxIdDataRow(), nullptr);
  EXPECT_TRUE(t->GetAllDataRows().empty());
}

TEST_F(DataTableManagerTest, ABadLineFailsTheWholeTextNamingTheLine) {
  struct Case {
    const char* name;
    const char* text;
    const char* line;  // the quoted line text
    int number;
  };
  const Case cases[] = {
      {"row parser answers false", "\t1\t\t10\ta\n\t2\t\tx\tb\n", "\t2\t\tx\tb", 2},
      {"missing column", "\t1\t\t10\ta\n# c\n\t2\t\t20\n", "\t2\t\t20", 3},
      {"parser throws", "\t1\t\tthrow\ta\n", "\t1\t\tthrow\ta", 1},
      {"repeated id", "\t1\t\t10\ta\n\t1\t\t11\tb\n", "\t1\t\t11\tb", 2},
      {"id already in the table", "\t9\t\t10\ta\n", "\t9\t\t10\ta", 1},
  };
  for (const Case& c : cases) {
    // A manager per case allows the name Hard to be used again, since one manager refuses a second
    // table with the same row class and name.
    fw::DataTableManager local(events, resources);
    auto* t = local.CreateDataTable<NumberRow>("Hard");
    std::string error;
    // Row 9 is there beforehand for two reasons: it must survive each failed parse, and it is what
    // the last case collides with.
    ASSERT_TRUE(local.ParseData(*t, "\t9\t\t90\tkept", nullptr, error));
    eng::LogCapture log;
    EXPECT_FALSE(local.ParseData(*t, c.text, nullptr, error)) << c.name;
    EXPECT_NE(error.find("'NumberRow_Hard'"), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find("line " + std::to_string(c.number) + " '" + c.line + "'"), std::string::npos)
        << c.name << ": " << error;
    // The caller's error text must also appear in the log, so a caller that drops it still leaves
    // a trace.
    EXPECT_TRUE(log.Contains(error, eng::LogLevel::Error)) << c.name;
    EXPECT_EQ(t->Count(), 1) << c.name;  // the rows before the bad line are not kept
    EXPECT_TRUE(t->HasDataRow(9)) << c.name;
  }
}

// A manager of its own reads one file through the fixture's resources and bus.
struct ReadOutcome {
  bool loaded;
  std::string error;  // the failure event's
  int rows;
};

class DataTableLimitsTest : public DataTableManagerTest {
 protected:
  static constexpr const char* kAsset = "Assets/MainGame/DataTable/NumberRow.txt";
  // Writes the text as a file, loads it into a new table and runs one frame. The local manager is
  // destroyed on return, so the read has to be completed inside this function; the fixture's Pump
  // would update a different manager.
  ReadOutcome Read(const std::string& text) {
    assets.Write("DataTable/NumberRow.txt", text);
    fw::DataTableManager local(events, resources);
    auto* t = local.CreateDataTable<NumberRow>();
    // The recorder listens on the shared bus and would otherwise still hold the outcome of the
    // previous call.
    recorder.successes.clear();
    recorder.failures.clear();
    local.ReadData(*t, kAsset, nullptr);
    resources.Update();
    local.Update();
    events.Update();
    // A load must end in exactly one event, whether it succeeds or fails.
    EXPECT_EQ(recorder.Total(), 1u);
    return {!recorder.successes.empty(), recorder.failures.empty() ? "" : recorder.failures[0].error, t->Count()};
  }
};

TEST_F(DataTableLimitsTest, ATableOverALimitIsRefusedNamingTheFilePlaceAndLimit) {
  using M = fw::DataTableManager;
  const std::string header = "#\tId\tRemark\tValue\tLabel\n";
  const std::string longCell(M::kMaxCellBytes + 1, 'a');
  std::string manyRows;
  // The bound is inclusive, giving ids 0 to 10000, which is 10001 rows. They take about 109
  // thousand bytes, far below the file limit, so the row limit is the one that is hit.
  for (size_t i = 0; i <= M::kMaxRows; ++i) manyRows += "\t" + std::to_string(i) + "\t\t1\tx\n";
  // The excess is all in a comment line: the file is refused by its raw size even though its only
  // row is fine.
  const std::string bigFile = header + "\t1\t\t1\tone\n#" + std::string(M::kMaxFileBytes, ' ') + "\n";
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> said;
  };
  // Fields are counted from 0, so in "\t2\t\t2\t..." the long cell is field 4, which the header
  // calls Label. Field 5 lies past the header and gets no name, and without a header only the
  // number is given. In the last case the cell is not a number either, yet the error reported is
  // its size.
  const Case cases[] = {
      {"file", bigFile, {"the file has " + std::to_string(bigFile.size()) + " bytes, over the limit of 1048576 bytes"}},
      {"rows", manyRows, {"it has 10001 rows, over the limit of 10000 rows"}},
      {"cell named by the header",
       header + "\t1\t\t1\tone\n\t2\t\t2\t" + longCell,
       {"line 3, field 4 'Label' has 4097 bytes, over the limit of 4096 bytes"}},
      {"cell past the header", header + "\t1\t\t1\tx\t" + longCell, {"line 2, field 5 has 4097 bytes"}},
      {"cell without a header", "\t1\t\t" + longCell + "\tx", {"line 1, field 3 has 4097 bytes"}},
  };
  for (const Case& c : cases) {
    eng::LogCapture log;
    const ReadOutcome out = Read(c.text);
    EXPECT_FALSE(out.loaded) << c.name;
    // Rows ahead of the offending place are not kept either.
    EXPECT_EQ(out.rows, 0) << c.name;
    EXPECT_NE(out.error.find("data table 'NumberRow' (" + std::string(kAsset) + ")"), std::string::npos)
        << c.name << ": " << out.error;
    for (const std::string& s : c.said) EXPECT_NE(out.error.find(s), std::string::npos) << c.name << ": " << out.error;
    EXPECT_TRUE(log.Contains(out.error, eng::LogLevel::Error)) << c.name;
  }
}

TEST_F(DataTableLimitsTest, ATableAtEveryLimitLoads) {
  using M = fw::DataTableManager;
  // Row 0 carries a label of exactly the permitted length, and the loop adds ids 1 to 9999, making
  // 10000 rows in all.
  std::string text = "\t0\t\t1\t" + std::string(M::kMaxCellBytes, 'a') + "\n";
  for (size_t i = 1; i < M::kMaxRows; ++i) text += "\t" + std::to_string(i) + "\t\t1\tx\n";
  // Must hold before the subtraction below, which is unsigned and would wrap round if the text
  // were already too long.
  ASSERT_LT(text.size() + 2, M::kMaxFileBytes);
  // The 2 accounts for the "#" and the line end, so the padded text comes to exactly the file
  // limit.
  text += "#" + std::string(M::kMaxFileBytes - text.size() - 2, ' ') + "\n";
  ASSERT_EQ(text.size(), M::kMaxFileBytes);
  const ReadOutcome out = Read(text);
  EXPECT_TRUE(out.loaded) << out.error;
  EXPECT_EQ(out.rows, static_cast<int>(M::kMaxRows));
}

TEST_F(DataTableLimitsTest, RowsWithMoreFieldsThanTheHeaderLoadWithOneWarning) {
  struct Case {
    const char* name;
    const char* text;
    const char* warning;  // null: none
  };
  const Case cases[] = {
      {"two rows over",
       "#\tNumberRow: a title line\n#\tId\tRemark\tValue\tLabel\n\t1\t\t10\tone\n\t2\t\t20\ttwo\textra\n"
       "\t3\t\t30\tthree\tx\ty\n",
       "2 row(s) of data table 'NumberRow' (Assets/MainGame/DataTable/NumberRow.txt) have more fields than the 5 "
       "named by its column header (line 2); the extra fields are ignored. The first is line 4 with 6 fields: "
       "'\t2\t\t20\ttwo\textra'."},
      {"rows within the header", "#\tId\tRemark\tValue\tLabel\n\t1\t\t10\tone\n", nullptr},
      {"no header", "\t1\t\t10\tone\textra\n", nullptr},
      {"a comment that is no header", "#\tIdea\tx\n\t1\t\t10\tone\textra\n", nullptr},
  };
  for (const Case& c : cases) {
    eng::LogCapture log;
    const ReadOutcome out = Read(c.text);
    EXPECT_TRUE(out.loaded) << c.name << ": " << out.error;
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), c.warning ? 1 : 0) << c.name;
    if (c.warning) {
      EXPECT_TRUE(log.Contains(c.warning, eng::LogLevel::Warning)) << c.name;
    }
  }
}

TEST_F(DataTableManagerTest, ReadCompletesLaterWithTheSameUserData) {
  assets.Write("DataTable/NumberRow.txt", "\t1\t\t10\tone\n");
  auto* t = tables.CreateDataTable<NumberRow>();
  const int owner = 0;
  tables.ReadData(*t, "Assets/MainGame/DataTable/NumberRow.txt", &owner);
  // The resources have not been updated yet, so updating the other services, even twice for the
  // bus, must neither fill the table nor deliver an event.
  events.Update();
  tables.Update();
  events.Update();
  EXPECT_EQ(recorder.Total(), 0u);
  EXPECT_EQ(t->Count(), 0);

  resources.Update();
  tables.Update();
  EXPECT_EQ(recorder.Total(), 0u);  // fired, delivered on the bus's next update
  // The rows are in place before the success event is delivered, so a listener can use the table
  // straight away.
  EXPECT_EQ(t->Count(), 1);
  events.Update();
  ASSERT_EQ(recorder.successes.size(), 1u);
  EXPECT_EQ(recorder.successes[0].asset, "Assets/MainGame/DataTable/NumberRow.txt");
  EXPECT_EQ(recorder.successes[0].userData, &owner);
  EXPECT_TRUE(recorder.failures.empty());
}

TEST_F(DataTableManagerTest, MissingFileFails) {
  auto* t = tables.CreateDataTable<NumberRow>();
  const int owner = 0;
  // Nothing was written to the assets folder. The failure still arrives as an event, with the
  // asset name and user data needed to match it to this request.
  tables.ReadData(*t, "Assets/MainGame/DataTable/NumberRow.txt", &owner);
  Pump();
  ASSERT_EQ(recorder.failures.size(), 1u);
  EXPECT_EQ(recorder.failures[0].asset, "Assets/MainGame/DataTable/NumberRow.txt");
  EXPECT_EQ(recorder.failures[0].userData, &owner);
  EXPECT_TRUE(recorder.successes.empty());
}

TEST_F(DataTableManagerTest, BadTableFailsWhileAnotherStillLoads) {
  assets.Write("DataTable/NumberRow.txt", "\t1\t\t10\tone\n\t2\t\t20\ttwo\n");
  assets.Write("DataTable/NumberRow_Bad.txt", "\t1\t\t10\tone\n\t2\t\tbad\ttwo\n");
  auto* good = tables.CreateDataTable<NumberRow>();
  auto* bad = tables.CreateDataTable<NumberRow>("Bad");
  // The bad table is requested first, so its failure is handled ahead of the good one and must not
  // stop it.
  tables.ReadData(*bad, "Assets/MainGame/DataTable/NumberRow_Bad.txt", nullptr);
  tables.ReadData(*good, "Assets/MainGame/DataTable/NumberRow.txt", nullptr);
  Pump();
  ASSERT_EQ(recorder.successes.size(), 1u);
  EXPECT_EQ(recorder.successes[0].asset, "Assets/MainGame/DataTable/NumberRow.txt");
  ASSERT_EQ(recorder.failures.size(), 1u);
  EXPECT_EQ(recorder.failures[0].asset, "Assets/MainGame/DataTable/NumberRow_Bad.txt");
  EXPECT_NE(recorder.failures[0].error.find("NumberRow_Bad' at line 2 '\t2\t\tbad\ttwo'"), std::string::npos)
      << recorder.failures[0].error;
  EXPECT_EQ(good->Count(), 2);
  EXPECT_EQ(bad->Count(), 0);
}

TEST_F(DataTableManagerTest, TableDestroyedBeforeItsReadCompletesFails) {
  assets.Write("DataTable/NumberRow.txt", "\t1\t\t10\tone\n");
  auto* t = tables.CreateDataTable<NumberRow>();
  tables.ReadData(*t, "Assets/MainGame/DataTable/NumberRow.txt", nullptr);
  // The table goes while its read is still pending. The read must end as a failure event, since
  // there is no table left to fill.
  EXPECT_TRUE(tables.DestroyDataTable(typeid(NumberRow)));
  Pump();
  EXPECT_EQ(recorder.failures.size(), 1u);
  EXPECT_TRUE(recorder.successes.empty());
}

// A caller that counts one outcome per load must get one even when the table exists already.
TEST_F(DataTableManagerTest, LoadingATableThatExistsAlreadyFailsWithoutTouchingIt) {
  assets.Write("DataTable/NumberRow_Hard.txt", "\t1\t\t10\tone\n");
  const fw::DataRowType* type = fw::DataRowRegistry::Find("NumberRow");
  ASSERT_NE(type, nullptr);
  // Two separate objects have two different addresses, so the failure can be matched to the second
  // request.
  const int first = 0;
  const int second = 0;
  tables.LoadDataTable(*type, "Hard", "Assets/MainGame/DataTable/NumberRow_Hard.txt", &first);
  Pump();
  ASSERT_EQ(recorder.successes.size(), 1u);

  eng::LogCapture log;
  tables.LoadDataTable(*type, "Hard", "Assets/MainGame/DataTable/NumberRow_Hard.txt", &second);
  // The refusal also reaches listeners through the bus, so it needs a pump like any other outcome.
  Pump();
  ASSERT_EQ(recorder.failures.size(), 1u);
  EXPECT_EQ(recorder.failures[0].asset, "Assets/MainGame/DataTable/NumberRow_Hard.txt");
  EXPECT_EQ(recorder.failures[0].userData, &second);
  EXPECT_NE(recorder.failures[0].error.find("'NumberRow_Hard' exists already"), std::string::npos)
      << recorder.failures[0].error;
  // The successes were not cleared, so this is still the one from the first load.
  EXPECT_EQ(recorder.successes.size(), 1u);
  EXPECT_EQ(tables.GetDataTable<NumberRow>("Hard")->Count(), 1);
  EXPECT_EQ(tables.Count(), 1);
}

TEST_F(DataTableManagerTest, TablesAreKeyedByRowClassAndName) {
  auto* plain = tables.CreateDataTable<NumberRow>();
  auto* hard = tables.CreateDataTable<NumberRow>("Hard");
  auto* other = tables.CreateDataTable<OtherRow>();
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(hard, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(tables.Count(), 3);
  // Leaving out the name selects the unnamed table, which is distinct from the one called Hard
  // although both hold the same row class.
  EXPECT_EQ(tables.GetDataTable<NumberRow>(), plain);
  EXPECT_EQ(tables.GetDataTable<NumberRow>("Hard"), hard);
  EXPECT_EQ(tables.GetDataTable<NumberRow>("Easy"), nullptr);
  EXPECT_EQ(hard->FullName(), "NumberRow_Hard");
  eng::LogCapture log;
  // A second creation answers null instead of handing back the existing table, and logs the full
  // name.
  EXPECT_EQ(tables.CreateDataTable<NumberRow>("Hard"), nullptr);
  EXPECT_TRUE(log.Contains("NumberRow_Hard", eng::LogLevel::Error));
}

TEST_F(DataTableManagerTest, RegistryMakesTablesByClassName) {
  const fw::DataRowType* type = fw::DataRowRegistry::Find("NumberRow");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(fw::DataRowRegistry::Find(typeid(NumberRow)), type);
  EXPECT_EQ(fw::DataRowRegistry::Find("Missing"), nullptr);
  fw::DataTableBase* t = tables.CreateDataTable(*type, "Hard");
  ASSERT_NE(t, nullptr);
  // Creating through the registered type and looking up by the C++ class must lead to the same
  // table object.
  EXPECT_EQ(tables.GetDataTable<NumberRow>("Hard"), t);

  EXPECT_TRUE(fw::DataRowRegistry::Register<NumberRow>("NumberRow"));  // again: no change
  eng::LogCapture log;
  // Class and name are paired one to one: the first call reuses a name held by another class, the
  // second gives a class another name. Each is refused with an error, and the lookup below shows
  // that the second name was not stored.
  EXPECT_FALSE(fw::DataRowRegistry::Register<OtherRow>("NumberRow"));
  EXPECT_FALSE(fw::DataRowRegistry::Register<NumberRow>("SecondName"));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
  EXPECT_EQ(fw::DataRowRegistry::Find("SecondName"), nullptr);
}

}  // namespace
