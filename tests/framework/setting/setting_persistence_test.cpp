/*
 * Checks that what the settings store writes to its SQLite file is there for a later store after a
 * save, a SIGKILL or a plain destruction. WriteProgress puts one value of each type into a store
 * and HasProgress reads the same four back, so the first three tests differ mainly in how the
 * writing store ends and who reads. The last test asks SQLite directly instead.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>

#include "framework/setting/setting_manager.h"
#include "setting_test_support.h"

namespace {

using setting_test::RunInChild;
using setting_test::TempFolder;

class SettingPersistence : public ::testing::Test {
 protected:
  std::string Db() const { return folder.PathOf("settings.db"); }

  TempFolder folder;
};

void WriteProgress(fw::SettingManager& store) {
  store.SetInt("UserData.MONEY", 1234);
  store.SetString("UserData.EXIT_TIME", "2024-05-01 10:20:30");
  store.SetBool("Music", true);
  store.SetFloat("Sound.Volume", 0.25f);
}

bool HasProgress(const fw::SettingManager& store) {
  // The volume's default of 1.0 keeps a missing key from passing. 0.25 is exact in binary, so ==
  // is fair here.
  return store.GetInt("UserData.MONEY") == 1234 && store.GetString("UserData.EXIT_TIME") == "2024-05-01 10:20:30" &&
         store.GetBool("Music") && store.GetFloat("Sound.Volume", 1.0f) == 0.25f;
}

TEST_F(SettingPersistence, SavedValuesSurviveAFreshStoreAndAnotherProcess) {
  {
    fw::SettingManager store(Db());
    WriteProgress(store);
    ASSERT_TRUE(store.Save());
    fw::SettingManager fresh(Db());
    EXPECT_TRUE(HasProgress(fresh));
  }
  const int status = RunInChild([this] {
    fw::SettingManager store(Db());
    return HasProgress(store) ? 0 : 1;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SettingPersistence, AProcessKilledRightAfterSaveLosesNothingItSaved) {
  const int status = RunInChild([this] {
    fw::SettingManager store(Db());
    WriteProgress(store);
    if (!store.Save()) return 1;
    store.SetInt("UserData.GAME_LEVEL", 9);  // never saved
    // SIGKILL can not be caught, so no destructor runs and nothing gets a chance to save the level
    // set above.
    raise(SIGKILL);
    return 2;
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  fw::SettingManager store(Db());
  EXPECT_TRUE(HasProgress(store));
  EXPECT_FALSE(store.HasSetting("UserData.GAME_LEVEL"));
}

TEST_F(SettingPersistence, CloseSavesWhatIsPending) {
  {
    fw::SettingManager store(Db());
    WriteProgress(store);
  }
  fw::SettingManager store(Db());
  EXPECT_TRUE(HasProgress(store));
}

TEST_F(SettingPersistence, TheFileIsInWalModeAndItsFolderIsCreated) {
  const std::string nested = folder.PathOf("data/orerush/settings.db");
  {
    fw::SettingManager store(nested);
    store.SetInt("UserData.MONEY", 1);
    ASSERT_TRUE(store.Save());
  }
  // WAL mode is recorded in the database file, so a new connection reports it after the store has
  // closed.
  EXPECT_EQ(setting_test::QueryText(nested, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(setting_test::QueryText(nested, "SELECT value FROM settings WHERE name = 'UserData.MONEY'"), "1");
}

}  // namespace
