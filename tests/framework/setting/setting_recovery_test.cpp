/*
 * Gives the settings store damaged, locked or unopenable files and checks what it keeps, what it
 * logs and whether it moves the file aside under a ".corrupt" name. The tests make the damage with
 * raw bytes or SQL, let a SettingManager open or save, and mostly reopen the path with a new store
 * to see what reached the disk. A lock must not be taken for damage: the file stays where it is
 * and the writes stay pending until LockHolder lets go. Each LogCapture is created before the call
 * whose messages it checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "engine/core/log.h"
#include "framework/setting/setting_manager.h"
#include "setting_test_support.h"

namespace {

using setting_test::LockHolder;
using setting_test::ReadBytes;
using setting_test::TempFolder;
using setting_test::WriteBytes;

class SettingRecovery : public ::testing::Test {
 protected:
  std::string Db() const { return folder.PathOf("settings.db"); }

  // A real settings file of several pages, closed.
  std::string GoodFileBytes() {
    {
      fw::SettingManager store(Db());
      // The values alone take 200 * 60 = 12000 bytes, so cutting the file at 4096 bytes or at half
      // its size really loses data.
      for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(60, 'x'));
      EXPECT_TRUE(store.Save());
    }
    // Read only after the block above has closed the store: SQLite moves the WAL's content into
    // the main file when the last connection closes, so these bytes are the whole database.
    std::string bytes = ReadBytes(Db());
    std::filesystem::remove(Db());
    return bytes;
  }

  // Saves one value at Db() and reads it back through a second store, which shows that the path is
  // usable again after a recovery. With the 50 ms busy timeout a lock left on the file shows up
  // quickly as a failure. The function returns void because the ASSERT macros need that.
  void ExpectWritesStick() {
    {
      fw::SettingManager store;
      store.SetBusyTimeoutMs(50);
      ASSERT_TRUE(store.Open(Db()));
      store.SetInt("UserData.MONEY", 77);
      ASSERT_TRUE(store.Save());
    }
    fw::SettingManager store(Db());
    EXPECT_EQ(store.GetInt("UserData.MONEY"), 77);
  }

  TempFolder folder;
};

// Builds a database at `path`, takes its bytes and removes it again. The removal lets one scratch
// path serve several calls; otherwise the second call would add its table to the first one's file.
std::string SqliteFileWith(const std::string& path, const std::string& sql) {
  EXPECT_TRUE(setting_test::ExecSql(path, sql));
  std::string bytes = ReadBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

// Points the lowest cell of the settings table's root page a few bytes below the page's cell area.
// The table still reads (every row but the moved one, which comes out without a name) and a
// commit still goes through, but the table that commit leaves behind no longer reads: damage only
// the integrity check sees.
void DamageTableRootCell(const std::string& path) {
  const int page = std::stoi(setting_test::QueryText(path, "PRAGMA page_size"));
  const int root =
      std::stoi(setting_test::QueryText(path, "SELECT rootpage FROM sqlite_master WHERE name = 'settings'"));
  std::string bytes = ReadBytes(path);
  // Page 1 carries the 100-byte file header in front of its b-tree header, so the offsets below
  // hold only for later pages.
  ASSERT_GT(root, 1);
  ASSERT_GE(bytes.size(), static_cast<size_t>(root) * page);
  // SQLite counts pages from 1: with 4096-byte pages, root page 2 starts at byte 4096.
  const size_t header = static_cast<size_t>(root - 1) * page;
  // Two-byte numbers in the file are big-endian: 0x0f 0xf0 reads as 4080. The casts to unsigned
  // char stop bytes from 0x80 up from turning negative.
  const auto be16 = [&](size_t at) {
    return static_cast<int>((static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]));
  };
  ASSERT_EQ(bytes[header], '\x0d');  // a table leaf: every row on this one page
  // A leaf page's header is 8 bytes long, with the cell count at offset 3 and the start of the
  // cell area at offset 5. The two-byte cell pointers follow it, in key order and not in order of
  // position, hence the search.
  const int cells = be16(header + 3);
  const int cellArea = be16(header + 5);
  bool moved = false;
  for (int i = 0; i < cells && !moved; ++i) {
    const size_t pointer = header + 8 + 2 * static_cast<size_t>(i);
    if (be16(pointer) != cellArea) continue;
    // The pointer equal to the start of the cell area belongs to the lowest cell. Moving it 4
    // bytes down makes it point into the gap before the cells: 3900 (0x0f 0x3c) becomes 3896 (0x0f
    // 0x38).
    bytes[pointer] = static_cast<char>((cellArea - 4) >> 8);
    bytes[pointer + 1] = static_cast<char>((cellArea - 4) & 0xff);
    moved = true;
  }
  // Without a match the file would stay sound and the calling test would prove nothing.
  ASSERT_TRUE(moved);
  WriteBytes(path, bytes);
}

TEST_F(SettingRecovery, AnUnreadableFileIsMovedAsideAndTheStoreStartsFromDefaults) {
  // The fixed seed gives the same garbage in every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string garbage(4096, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  const std::string good = GoodFileBytes();
  const std::string scratch = folder.PathOf("scratch.db");

  struct Case {
    const char* name;
    std::string bytes;
  };
  // SQLite's file header takes 100 bytes, so a cut at 50 ends inside it and a cut at 100 right
  // behind it. The last two cases are valid databases whose tables do not fit the store, and they
  // are to be treated like damage.
  const Case cases[] = {
      {"garbage bytes", garbage},
      {"a text file", "MONEY=100\nLEVEL=3\n"},
      {"cut inside the header", good.substr(0, 50)},
      {"only the header", good.substr(0, 100)},
      {"only the first page", good.substr(0, 4096)},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"settings table with other columns",
       SqliteFileWith(scratch, "CREATE TABLE settings (key TEXT, data BLOB); INSERT INTO settings VALUES ('a', 1);")},
      {"another program's tables", SqliteFileWith(scratch, "CREATE TABLE scores (player TEXT, points INTEGER);")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Db(), c.bytes);
    {
      eng::LogCapture log;
      fw::SettingManager store;
      EXPECT_TRUE(store.Open(Db()));
      EXPECT_EQ(store.GetInt("UserData.MONEY", 100), 100);
      EXPECT_EQ(store.GetInt("UserData.GAME_LEVEL", 1), 1);
      EXPECT_TRUE(log.Contains("moved it to", eng::LogLevel::Error));
    }
    const auto aside = folder.FilesContaining(".corrupt");
    ASSERT_EQ(aside.size(), 1u);
    // The copy must equal the input byte for byte, so the store may not alter a bad file before
    // moving it.
    EXPECT_EQ(ReadBytes(folder.PathOf(aside[0])), c.bytes);

    ExpectWritesStick();
    // Still one copy: the replacement file was opened twice more and not judged damaged.
    EXPECT_EQ(folder.FilesContaining(".corrupt").size(), 1u);
    // This has to clear the moved copy as well, or the next case would count two.
    for (const auto& name : folder.FilesContaining("settings.db")) std::filesystem::remove(folder.PathOf(name));
  }
}

TEST_F(SettingRecovery, AnEmptyFileIsANewStoreNotADamagedOne) {
  WriteBytes(Db(), "");
  // SQLite takes a file of zero bytes for a new database, so there is nothing to rescue or move.
  ExpectWritesStick();
  EXPECT_TRUE(folder.FilesContaining(".corrupt").empty());
}

TEST_F(SettingRecovery, MoveAsideNeverOverwritesAnEarlierCopy) {
  for (int i = 0; i < 3; ++i) {
    WriteBytes(Db(), "broken " + std::to_string(i));
    // Opening alone triggers the move, and the store is closed again before the next round writes
    // to the same path. Three copies at the end mean that each got a name of its own.
    fw::SettingManager store(Db());
  }
  EXPECT_EQ(folder.FilesContaining(".corrupt").size(), 3u);
}

TEST_F(SettingRecovery, UnreadableRowsAreSkippedAndTheRestIsKept) {
  // One good row and four that are each wrong in their own way: an unknown type number, text under
  // the integer type 1, 1099511627776 (2 to the power 40, too large for a 32-bit int) and a blob
  // under the string type 3. The value column has no declared type, so SQLite stores each value as
  // given.
  ASSERT_TRUE(
      setting_test::ExecSql(Db(),
                            "CREATE TABLE settings (name TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                            "INSERT INTO settings VALUES ('good', 1, 5);"
                            "INSERT INTO settings VALUES ('unknown type', 9, 1);"
                            "INSERT INTO settings VALUES ('int as text', 1, 'abc');"
                            "INSERT INTO settings VALUES ('int too large', 1, 1099511627776);"
                            "INSERT INTO settings VALUES ('string as blob', 3, x'00ff');"));
  eng::LogCapture log;
  fw::SettingManager store(Db());
  EXPECT_EQ(store.GetAllSettingNames(), std::vector<std::string>{"good"});
  EXPECT_EQ(store.GetInt("good"), 5);
  // One warning for each skipped row. Bad rows alone do not make the file a damaged one, so it is
  // not moved.
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 4);
  EXPECT_TRUE(folder.FilesContaining(".corrupt").empty());
}

TEST_F(SettingRecovery, AFileDamagedWhileTheGameRunsIsReplacedWithEverythingTheStoreHolds) {
  fw::SettingManager store(Db());
  store.SetInt("UserData.MONEY", 10);
  ASSERT_TRUE(store.Save());
  // Everything into the main file, so the damage below is what the next transaction reads.
  ASSERT_TRUE(setting_test::ExecSql(Db(), "PRAGMA wal_checkpoint(TRUNCATE)"));
  // The same file is overwritten in place at its old size, so the connection the store still holds
  // meets the damage.
  WriteBytes(Db(), std::string(std::filesystem::file_size(Db()), 'Z'));

  store.SetInt("UserData.GAME_LEVEL", 4);
  eng::LogCapture log;
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(log.Contains("went bad while saving", eng::LogLevel::Error));
  store.Close();

  fw::SettingManager reopened(Db());
  // Only GAME_LEVEL was pending at the second save. MONEY comes back because the replacement is
  // written from all the store's values, not just the changed ones.
  EXPECT_EQ(reopened.GetInt("UserData.MONEY"), 10);
  EXPECT_EQ(reopened.GetInt("UserData.GAME_LEVEL"), 4);
  EXPECT_EQ(folder.FilesContaining(".corrupt").size(), 1u);
}

TEST_F(SettingRecovery, ADamagedIndexCostsNoReadableValue) {
  {
    fw::SettingManager store(Db());
    for (int i = 0; i < 300; ++i) store.SetInt("key" + std::to_string(i), i);
    ASSERT_TRUE(store.Save());
  }
  const int page = std::stoi(setting_test::QueryText(Db(), "PRAGMA page_size"));
  const int indexRoot =
      std::stoi(setting_test::QueryText(Db(), "SELECT rootpage FROM sqlite_master WHERE type = 'index'"));
  std::string bytes = ReadBytes(Db());
  ASSERT_GE(bytes.size(), static_cast<size_t>(indexRoot) * page);
  // Overwrites the index's root page and nothing else: root 3 with 4096-byte pages means bytes
  // 8192 to 12287. The table's pages stay whole, so a scan of the rows can still find all 300
  // values where a lookup through the index can not.
  std::fill_n(bytes.begin() + (indexRoot - 1) * page, page, '\x7f');
  WriteBytes(Db(), bytes);

  fw::SettingManager store(Db());
  EXPECT_EQ(store.GetAllSettingNames().size(), 300u);
  EXPECT_EQ(store.GetInt("key299"), 299);
  store.SetInt("key0", -1);
  EXPECT_TRUE(store.Save());
  store.Close();

  // The test leaves open whether the move happens at open or at save; it wants exactly one copy
  // once the store is closed.
  EXPECT_EQ(folder.FilesContaining(".corrupt").size(), 1u);
  fw::SettingManager reopened(Db());
  EXPECT_EQ(reopened.GetAllSettingNames().size(), 300u);
  EXPECT_EQ(reopened.GetInt("key0"), -1);
  EXPECT_EQ(reopened.GetInt("key299"), 299);
}

TEST_F(SettingRecovery, AFileWhoseRowsReadButWhoseTableIsDamagedIsReplacedWithItsValuesAndTheSave) {
  ASSERT_TRUE(
      setting_test::ExecSql(Db(),
                            "CREATE TABLE settings (name TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                            "INSERT INTO settings VALUES ('UserData.GAME_LEVEL', 1, 3);"
                            "INSERT INTO settings VALUES ('Setting.Language', 3, 'English');"
                            "INSERT INTO settings VALUES ('UserData.EXIT_TIME', 3, '2026-12-24 10:00:00');"
                            "INSERT INTO settings VALUES ('AD0MONEY_LV', 1, 2);"));
  // SQLite fills a page from its end downwards, so the lowest cell is the row inserted last,
  // AD0MONEY_LV. Its name is lost with the damage, which is why the checks below do not ask for
  // that row.
  DamageTableRootCell(Db());
  {
    eng::LogCapture log;
    fw::SettingManager store;
    EXPECT_TRUE(store.Open(Db()));
    // The rows read without an error, so Open has to look deeper than that to find the damage. If
    // it were missed here, the save below would go into a table that no longer reads afterwards.
    EXPECT_TRUE(log.Contains("moved it to", eng::LogLevel::Error));
    EXPECT_EQ(store.GetInt("UserData.GAME_LEVEL"), 3);
    store.SetInt("UserData.MONEY", 1234);
    EXPECT_TRUE(store.Save());
  }
  EXPECT_EQ(folder.FilesContaining(".corrupt").size(), 1u);

  fw::SettingManager reopened(Db());
  EXPECT_EQ(reopened.GetInt("UserData.MONEY"), 1234);
  EXPECT_EQ(reopened.GetInt("UserData.GAME_LEVEL"), 3);
  EXPECT_EQ(reopened.GetString("Setting.Language"), "English");
  EXPECT_EQ(reopened.GetString("UserData.EXIT_TIME"), "2026-12-24 10:00:00");
  // The replacement passed the check of a new open, so no second copy appeared.
  EXPECT_EQ(folder.FilesContaining(".corrupt").size(), 1u);
}

TEST_F(SettingRecovery, ASaveIntoATableDamagedWhileTheGameRunsStillReadsBack) {
  fw::SettingManager store(Db());
  store.SetInt("UserData.GAME_LEVEL", 3);
  store.SetString("Setting.Language", "English");
  store.SetString("UserData.EXIT_TIME", "2026-12-24 10:00:00");
  store.SetInt("AD0MONEY_LV", 2);
  ASSERT_TRUE(store.Save());
  // Everything into the main file, so the damage below is what the next transaction reads.
  ASSERT_TRUE(setting_test::ExecSql(Db(), "PRAGMA wal_checkpoint(TRUNCATE)"));
  DamageTableRootCell(Db());

  store.SetInt("UserData.MONEY", 1234);
  eng::LogCapture log;
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(log.Contains("went bad while saving", eng::LogLevel::Error));
  store.Close();
  EXPECT_EQ(folder.FilesContaining(".corrupt").size(), 1u);

  fw::SettingManager reopened(Db());
  EXPECT_EQ(reopened.GetInt("UserData.MONEY"), 1234);
  EXPECT_EQ(reopened.GetInt("UserData.GAME_LEVEL"), 3);
  // Unlike in the test before, the store had every value in memory before the damage, so the row
  // that was hit comes back too.
  EXPECT_EQ(reopened.GetInt("AD0MONEY_LV"), 2);
  EXPECT_EQ(folder.FilesContaining(".corrupt").size(), 1u);
}

TEST_F(SettingRecovery, AFileThatCanNotBeOpenedIsLeftAloneAndNothingCrashes) {
  std::filesystem::create_directory(Db());  // a folder where the file should be
  eng::LogCapture log;
  fw::SettingManager store;
  EXPECT_FALSE(store.Open(Db()));
  EXPECT_TRUE(log.Contains("Can not open settings database", eng::LogLevel::Error));
  // After a failed open the store goes on in memory: reads see the write, while Save reports that
  // nothing reached the disk.
  store.SetInt("UserData.MONEY", 3);
  EXPECT_EQ(store.GetInt("UserData.MONEY"), 3);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(std::filesystem::is_directory(Db()));
  EXPECT_TRUE(folder.FilesContaining(".corrupt").empty());
}

TEST_F(SettingRecovery, ASaveBlockedByAnotherWriterKeepsItsWritesForTheNextSave) {
  {
    fw::SettingManager first(Db());
    first.SetInt("UserData.MONEY", 1);
    ASSERT_TRUE(first.Save());
  }
  LockHolder other(Db());  // forked while this process holds no connection to the file

  fw::SettingManager store;
  store.SetBusyTimeoutMs(50);
  // Opened before the child takes its lock, so the load succeeds and only the save is blocked. The
  // 50 ms timeout keeps that failing save short.
  ASSERT_TRUE(store.Open(Db()));
  ASSERT_TRUE(other.Take(LockHolder::Kind::Writer));

  store.SetInt("UserData.MONEY", 2);
  store.SetBool("RATED_FIVE", true);
  eng::LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log.Contains("kept for the next save", eng::LogLevel::Error));
  EXPECT_TRUE(store.HasPendingChanges());
  EXPECT_EQ(store.GetInt("UserData.MONEY"), 2);

  ASSERT_TRUE(other.Release());
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.HasPendingChanges());
  store.Close();

  fw::SettingManager reopened(Db());
  EXPECT_EQ(reopened.GetInt("UserData.MONEY"), 2);
  EXPECT_TRUE(reopened.GetBool("RATED_FIVE"));
}

TEST_F(SettingRecovery, AFileLockedAtOpenIsNotMovedAsideAndNothingInItIsLost) {
  {
    fw::SettingManager first(Db());
    first.SetInt("UserData.MONEY", 500);
    first.SetInt("UserData.GAME_LEVEL", 3);
    ASSERT_TRUE(first.Save());
  }
  LockHolder other(Db());
  // Here the lock comes before the open, so the store can not even read what the file holds.
  ASSERT_TRUE(other.Take(LockHolder::Kind::Exclusive));

  fw::SettingManager store;
  store.SetBusyTimeoutMs(50);
  eng::LogCapture log;
  EXPECT_FALSE(store.Open(Db()));
  EXPECT_TRUE(log.Contains("locked by another program", eng::LogLevel::Error));
  EXPECT_FALSE(store.IsLoaded());
  EXPECT_EQ(store.GetInt("UserData.MONEY", 100), 100);  // defaults until the file can be read
  EXPECT_TRUE(folder.FilesContaining(".corrupt").empty());

  store.SetInt("UserData.GAME_LEVEL", 4);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.HasPendingChanges());

  ASSERT_TRUE(other.Release());
  // This save first has to load the file it could not read before and then put the pending writes
  // on top: MONEY 500 comes from the file, while GAME_LEVEL goes from 3 to the pending 4. Saving
  // without the load would leave MONEY at its default in this store.
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(store.IsLoaded());
  EXPECT_EQ(store.GetInt("UserData.MONEY", 100), 500);
  store.Close();

  fw::SettingManager reopened(Db());
  EXPECT_EQ(reopened.GetInt("UserData.MONEY"), 500);
  EXPECT_EQ(reopened.GetInt("UserData.GAME_LEVEL"), 4);
  EXPECT_TRUE(folder.FilesContaining(".corrupt").empty());
}

}  // namespace
