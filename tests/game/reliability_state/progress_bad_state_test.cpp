// The player's progress against bad local state: a store file that can not be opened at all and a
// disk that fills up during a save. A save that fails says so (false and a logged error), the
// values stay in memory, and the next save that can get through writes every one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "framework/setting/setting_manager.h"
#include "support/bad_places.h"
#include "support/progress_services.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Game = testing_support::ProgressServices;
using testing_support::FileSizeLimit;
using testing_support::FolderWhereAFileBelongs;
using testing_support::PathThroughAFile;
using testing_support::TempFolder;

// Completed levels whose record takes a few pages of the file.
constexpr int kManyLevels = 500;

uintmax_t SizeOr0(const std::string& path) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

TEST(ProgressOnAFullDisk, AFailedSaveIsReportedKeepsItsValuesAndTheNextSaveWritesThem) {
  TempFolder folder;
  const std::string path = folder.PathOf("settings.db");
  {
    Game game(path);
    ASSERT_TRUE(game.Opened());
    game.UserData().SetMONEY(10);
    ASSERT_TRUE(game.Settings().Save());
    // The disk is full from here on: neither the file nor its write-ahead log may grow. (The log is
    // only appended to while the connection stays open, so the next save needs room beyond its end.)
    const rlim_t limit = std::max(SizeOr0(path), SizeOr0(path + "-wal"));

    game.UserData().SetMONEY(999);
    game.UserData().SetGAME_LEVEL(7);
    for (int lv = 1; lv <= kManyLevels; ++lv) game.UserData().AddCompleteLevel(lv, 3);
    {
      eng::LogCapture log;
      FileSizeLimit full(limit);
      EXPECT_FALSE(game.Settings().Save()) << "a save that hit the size limit reports success";
      EXPECT_FALSE(game.Settings().Save()) << "a second try on the full disk";
      EXPECT_TRUE(log.Contains("Settings are not saved", eng::LogLevel::Error));
    }
    // Nothing earned is lost from memory.
    EXPECT_TRUE(game.Settings().HasPendingChanges());
    EXPECT_EQ(game.UserData().MONEY(), 999);
    EXPECT_EQ(game.UserData().GAME_LEVEL(), 7);
    EXPECT_EQ(game.UserData().GetCompleteLevels().size(), static_cast<size_t>(kManyLevels));

    // What is on disk is the last save that got through, whole.
    {
      fw::SettingManager other(path);
      EXPECT_EQ(other.GetInt("UserData.MONEY"), 10);
      EXPECT_FALSE(other.HasSetting("COMPLETE_LEVELS"));
      other.Close();
    }

    // Space again: the next save writes everything.
    EXPECT_TRUE(game.Settings().Save());
    EXPECT_FALSE(game.Settings().HasPendingChanges());
  }
  Game reopened(path);
  ASSERT_TRUE(reopened.Opened());
  EXPECT_EQ(reopened.UserData().MONEY(), 999);
  EXPECT_EQ(reopened.UserData().GAME_LEVEL(), 7);
  EXPECT_EQ(reopened.UserData().GetCompleteLevels().size(), static_cast<size_t>(kManyLevels));
  EXPECT_TRUE(fs::is_regular_file(path)) << "a full disk is no damaged file: nothing is moved aside";
  EXPECT_TRUE(folder.FilesContaining(".corrupt").empty());
}

TEST(ProgressOnAFullDisk, AStoreThatCanNotEvenBeCreatedRunsOnDefaultsAndSavesLater) {
  TempFolder folder;
  const std::string path = folder.PathOf("settings.db");
  {
    FileSizeLimit full(0);
    Game game(path);
    EXPECT_FALSE(game.Opened());
    EXPECT_EQ(game.UserData().MONEY(), 50);
    game.UserData().SetMONEY(75);
    EXPECT_FALSE(game.Settings().Save());
    EXPECT_EQ(game.UserData().MONEY(), 75);
  }
  // Whatever the full disk left behind is no damaged store: the next run with space uses it.
  {
    Game game(path);
    ASSERT_TRUE(game.Opened());
    EXPECT_EQ(game.UserData().MONEY(), 50);
    game.UserData().SetMONEY(80);
    EXPECT_TRUE(game.Settings().Save());
  }
  EXPECT_TRUE(folder.FilesContaining(".corrupt").empty());
  Game reopened(path);
  EXPECT_EQ(reopened.UserData().MONEY(), 80);
}

TEST(ProgressOnAFullDisk, AStoreThatCanNotBeOpenedForWritingStillShowsTheStoredProgress) {
  TempFolder folder;
  // A name that means something in an SQLite URI, which the read without writing goes through.
  const std::string path = folder.PathOf("odd ?#% name/settings.db");
  {
    Game game(path);
    ASSERT_TRUE(game.Opened());
    game.UserData().SetMONEY(500);
    game.UserData().SetGAME_LEVEL(30);
    ASSERT_TRUE(game.Settings().Save());
  }
  {
    Game game(path);
    {
      eng::LogCapture log;
      FileSizeLimit full(0);
      game.Settings().Open(path);
      EXPECT_TRUE(log.Contains("can only be read", eng::LogLevel::Warning));
      EXPECT_FALSE(game.Settings().Save());
      // The player sees the stored progress, not the defaults, and earns on top of it.
      EXPECT_EQ(game.UserData().MONEY(), 500);
      EXPECT_EQ(game.UserData().GAME_LEVEL(), 30);
      game.UserData().SetMONEY(game.UserData().MONEY() + 10);
      EXPECT_FALSE(game.Settings().Save());
    }
    EXPECT_TRUE(game.Settings().Save());
  }
  Game reopened(path);
  EXPECT_EQ(reopened.UserData().MONEY(), 510);
  EXPECT_EQ(reopened.UserData().GAME_LEVEL(), 30) << "the save after the full disk overwrote the stored level";
}

TEST(ProgressOnAFullDisk, AReadWithoutWritingRefusesAFileWhoseLogHoldsNewerChanges) {
  TempFolder folder;
  const std::string path = folder.PathOf("settings.db");
  fw::SettingManager writer(path);
  writer.SetInt("UserData.MONEY", 42);
  ASSERT_TRUE(writer.Save());
  fw::SettingDatabase::Values values;
  std::string error;
  // While the writer is open its save is in the write-ahead log, not yet in the file.
  EXPECT_EQ(fw::SettingDatabase::ReadAllWithoutWriting(path, values, error), fw::DbStatus::Failed);
  EXPECT_NE(error.find("wal file"), std::string::npos) << error;
  writer.Close();
  ASSERT_EQ(fw::SettingDatabase::ReadAllWithoutWriting(path, values, error), fw::DbStatus::Ok) << error;
  EXPECT_EQ(values.count("UserData.MONEY"), 1u);
}

struct UnusablePlace {
  const char* name;
  std::function<std::string(TempFolder&)> make;  // answers the store's path
  std::function<void(TempFolder&)> mend;         // empty: it stays unusable
};

TEST(ProgressWithoutAStoreFile, EverySaveFailsHonestlyAndTheValuesStayInMemory) {
  const UnusablePlace cases[] = {
      {"a data folder whose path runs through a regular file",
       [](TempFolder& t) { return PathThroughAFile(t, "orerush/settings.db"); },
       [](TempFolder& t) {
         fs::remove(t.PathOf("plain"));
         fs::create_directories(t.PathOf("plain/orerush"));
       }},
      {"a data folder under /proc",
       [](TempFolder&) { return std::string(testing_support::kUnmakableFolder) + "/settings.db"; }, nullptr},
      {"a folder where the store's file belongs",
       [](TempFolder& t) { return FolderWhereAFileBelongs(t, "data/settings.db"); },
       [](TempFolder& t) { fs::remove_all(t.PathOf("data/settings.db")); }},
  };
  for (const UnusablePlace& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = c.make(folder);
    {
      eng::LogCapture log;
      Game game(path);
      EXPECT_FALSE(game.Opened());
      EXPECT_TRUE(log.Contains("Can not open settings database", eng::LogLevel::Error));
      EXPECT_EQ(game.UserData().MONEY(), 50);
      EXPECT_EQ(game.UserData().GAME_LEVEL(), 1);

      game.UserData().SetMONEY(70);
      game.UserData().AddCompleteLevel(2, 3);
      EXPECT_FALSE(game.Settings().Save());
      EXPECT_FALSE(game.Settings().Save());
      EXPECT_TRUE(log.Contains("Settings are not saved", eng::LogLevel::Error));
      EXPECT_EQ(game.UserData().MONEY(), 70);
      EXPECT_EQ(game.UserData().GetCompleteLevels().count("2"), 1u);
      // Whatever is in the way is no damaged store: it is left where it is.
      EXPECT_TRUE(folder.FilesContaining(".corrupt").empty());

      if (!c.mend) continue;
      c.mend(folder);
      EXPECT_TRUE(game.Settings().Save()) << "the save after the place is mended";
    }
    Game reopened(path);
    ASSERT_TRUE(reopened.Opened());
    EXPECT_EQ(reopened.UserData().MONEY(), 70);
    EXPECT_EQ(reopened.UserData().GetCompleteLevels().count("2"), 1u);
  }
}

}  // namespace
