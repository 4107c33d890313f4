/*
 * Drives the table manager through its public calls: text goes in through ParseData, or from a
 * file through ReadData and LoadDataTable, and the checks read back rows, error text, log lines
 * and load events. The fixture puts one event bus, one resource manager and one table manager over
 * a temporary folder, with a recorder subscribed to the bus. A file load needs the resource, table
 * and event updates in that order. After the first two the rows are in the table, and the third
 * delivers the outcome. The registry of row classes is static, so it is shared between the tests.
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
  // Splits on tabs and keeps empty fields, so the leading tab of a data line gives an empty field
  // 0. For example "\t7\t\t70\tseven" becomes "", "7", "", "70", "seven", which puts the id at 1,
  // the value at 3 and the label at 4.
  bool ParseDataRow(std::string_view line, const void*) override {
    std::vector<std::string> f;
    size_t start = 0;
    while (true) {
      size_t tab = line.find('\t', start);
      // The last field has no tab after it, so npos as the length takes the rest of the line. It
      // is added before the break, which makes a line with four tabs give five fields.
      f.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
    // Must come before the reads of f[3] and f[4]. "\t2\t\t20" has only four fields and is refused
    // here, which the missing column case relies on.
    if (f.size() < 5) return false;
    if (f[3] == "throw") throw std::runtime_error("boom");
    label_ = f[4];
    // The id is parsed first, and the value only if that worked. On a false result the label is
    // already stored, so a refused row object is partly filled and must not be used.
    return fw::TryParseInt32(f[1], id_) && fw::TryParseInt32(f[3], value_);
  }

 private:
  int id_ = 0;
  int value_ = 0;
  std::string label_;
};

// A second row class with no content of its own. It lets the tests show that tables and registry
// entries are told apart by class as well as by name.
class OtherRow final : public fw::DataRowBase {
 public:
  int Id() const override { return 0; }
  bool ParseDataRow(std::string_view, const void*) override { return true; }
};

using Recorder = data_test::LoadEventRecorder<fw::LoadDataTableSuccessEventArgs, fw::LoadDataTableFailureEventArgs>;

class DataTableManagerTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, not in the order written here: the folder
  // must exist before its root is passed on, and the bus before the services and the recorder. The
  // recorder is declared last, so it is destroyed first, while the bus still exists. The
  // registration runs again for each test, which is fine because repeating the same class and name
  // is accepted.
  DataTableManagerTest()
      : resources(assets.Root()),
        tables(events, resources),
        recorder(events, &fw::LoadDataTableSuccessEventArgs::DataTableAssetName,
                 &fw::LoadDataTableFailureEventArgs::DataTableAssetName) {
    fw::DataRowRegistry::Register<NumberRow>("NumberRow");
  }
  // One frame of the services, in the host's order.
  void Pump() {
    // The table update fires the outcome and the event update delivers it, so with this order a
    // single call takes a load from request to recorded event. With the events first, the outcome
    // would be recorded one call later.
    resources.Update();
    tables.Update();
    events.Update();
  }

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
  // One text mixes the line forms: a comment header, CRLF ends, a blank line, a plain LF end and a
  // last row with no line end. The rows come in the order 7, 2, 5.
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
  // Rows are listed by ascending id, not in the text's order of 7, 2, 5.
  EXPECT_EQ(ids, (std::vector<int>{2, 5, 7}));
  EXPECT_EQ(t->FullName(), "NumberRow");
}

// Min and max answer null when there are no rows, so a caller has to check the pointer before
// asking for its Id().
TEST_F(DataTableManagerTest, EmptyTableHasNoMinOrMaxRow) {
  auto* t = tables.CreateDataTable<NumberRow>();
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
    // A new manager for each case keeps the name "Hard" free and the starting content the same,
    // whatever the case before it did.
    fw::DataTableManager local(events, resources);
    auto* t = local.CreateDataTable<NumberRow>("Hard");
    std::string error;
    ASSERT_TRUE(local.ParseData(*t, "\t9\t\t90\tkept", nullptr, error));
    // Opened after the seeding parse, so the error looked for below belongs to the failing text.
    eng::LogCapture log;
    EXPECT_FALSE(local.ParseData(*t, c.text, nullptr, error)) << c.name;
    EXPECT_NE(error.find("'NumberRow_Hard'"), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find("line " + std::to_string(c.number) + " '" + c.line + "'"), std::string::npos)
        << c.name << ": " << error;
    EXPECT_TRUE(log.Contains(error, eng::LogLevel::Error)) << c.name;
    EXPECT_EQ(t->Count(), 1) << c.name;  // the rows before the bad line are not kept
    EXPECT_TRUE(t->HasDataRow(9)) << c.name;
  }
}

TEST_F(DataTableManagerTest, ReadCompletesLaterWithTheSameUserData) {
  assets.Write("DataTable/NumberRow.txt", "\t1\t\t10\tone\n");
  auto* t = tables.CreateDataTable<NumberRow>();
  // Only the address matters: it is a token the manager hands back untouched, and the value behind
  // it is not read.
  const int owner = 0;
  tables.ReadData(*t, "Assets/MainGame/DataTable/NumberRow.txt", &owner);
  // The resource manager is left out on purpose. However often the bus and the tables are updated,
  // the read cannot finish until resources.Update() runs.
  events.Update();
  tables.Update();
  events.Update();
  EXPECT_EQ(recorder.Total(), 0u);
  EXPECT_EQ(t->Count(), 0);

  resources.Update();
  tables.Update();
  EXPECT_EQ(recorder.Total(), 0u);  // fired, delivered on the bus's next update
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
  tables.ReadData(*t, "Assets/MainGame/DataTable/NumberRow.txt", &owner);
  // ReadData gives the caller no result, so a missing file shows up only as a failure event
  // carrying the asset name and the user data.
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
  // The bad table is requested first, so an update that stopped at its error would leave the good
  // table unloaded and fail the checks below.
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
  // The first line of the bad file is a valid row, yet nothing is kept, the same all-or-nothing
  // rule as for ParseData.
  EXPECT_EQ(bad->Count(), 0);
}

TEST_F(DataTableManagerTest, TableDestroyedBeforeItsReadCompletesFails) {
  assets.Write("DataTable/NumberRow.txt", "\t1\t\t10\tone\n");
  auto* t = tables.CreateDataTable<NumberRow>();
  tables.ReadData(*t, "Assets/MainGame/DataTable/NumberRow.txt", nullptr);
  // Given only the class, this destroys the table without a name. From here t dangles, and the
  // pending read must end in a failure event and not write to the old table.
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
  // Two separate variables have different addresses, so the user data tells which of the two loads
  // an event belongs to.
  const int first = 0;
  const int second = 0;
  // LoadDataTable creates the table and starts its read in one call, so no CreateDataTable comes
  // before it.
  tables.LoadDataTable(*type, "Hard", "Assets/MainGame/DataTable/NumberRow_Hard.txt", &first);
  Pump();
  ASSERT_EQ(recorder.successes.size(), 1u);

  eng::LogCapture log;
  // The file is still there and parses well, so the existing table is the only cause of this
  // failure. The refusal arrives as an event like other outcomes, not as a return value.
  tables.LoadDataTable(*type, "Hard", "Assets/MainGame/DataTable/NumberRow_Hard.txt", &second);
  Pump();
  ASSERT_EQ(recorder.failures.size(), 1u);
  EXPECT_EQ(recorder.failures[0].asset, "Assets/MainGame/DataTable/NumberRow_Hard.txt");
  EXPECT_EQ(recorder.failures[0].userData, &second);
  EXPECT_NE(recorder.failures[0].error.find("'NumberRow_Hard' exists already"), std::string::npos)
      << recorder.failures[0].error;
  EXPECT_EQ(recorder.successes.size(), 1u);
  EXPECT_EQ(tables.GetDataTable<NumberRow>("Hard")->Count(), 1);
  EXPECT_EQ(tables.Count(), 1);
}

// The key is the pair of row class and table name, so NumberRow can have a plain and a "Hard"
// table next to one of OtherRow.
TEST_F(DataTableManagerTest, TablesAreKeyedByRowClassAndName) {
  auto* plain = tables.CreateDataTable<NumberRow>();
  auto* hard = tables.CreateDataTable<NumberRow>("Hard");
  auto* other = tables.CreateDataTable<OtherRow>();
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(hard, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(tables.Count(), 3);
  EXPECT_EQ(tables.GetDataTable<NumberRow>(), plain);
  EXPECT_EQ(tables.GetDataTable<NumberRow>("Hard"), hard);
  EXPECT_EQ(tables.GetDataTable<NumberRow>("Easy"), nullptr);
  EXPECT_EQ(hard->FullName(), "NumberRow_Hard");
  eng::LogCapture log;
  // Creating a table twice gives null and an error, not the existing table. Code that wants the
  // existing one has to call GetDataTable.
  EXPECT_EQ(tables.CreateDataTable<NumberRow>("Hard"), nullptr);
  EXPECT_TRUE(log.Contains("NumberRow_Hard", eng::LogLevel::Error));
}

TEST_F(DataTableManagerTest, RegistryMakesTablesByClassName) {
  const fw::DataRowType* type = fw::DataRowRegistry::Find("NumberRow");
  ASSERT_NE(type, nullptr);
  // Looking up by name and by type gives the same entry, so DataRowType pointers can be compared
  // directly.
  EXPECT_EQ(fw::DataRowRegistry::Find(typeid(NumberRow)), type);
  EXPECT_EQ(fw::DataRowRegistry::Find("Missing"), nullptr);
  fw::DataTableBase* t = tables.CreateDataTable(*type, "Hard");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(tables.GetDataTable<NumberRow>("Hard"), t);

  EXPECT_TRUE(fw::DataRowRegistry::Register<NumberRow>("NumberRow"));  // again: no change
  eng::LogCapture log;
  // The mapping is one to one: a name cannot pass to a second class, and a class cannot take a
  // second name. The capture starts after the accepted repeat above, so the two errors come from
  // these two refusals.
  EXPECT_FALSE(fw::DataRowRegistry::Register<OtherRow>("NumberRow"));
  EXPECT_FALSE(fw::DataRowRegistry::Register<NumberRow>("SecondName"));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 2);
  EXPECT_EQ(fw::DataRowRegistry::Find("SecondName"), nullptr);
}

}  // namespace
