/*
 * Fixes the store's rules for single values: typed reads with defaults, reads that see unsaved
 * writes, refused values, removal, exact round trips through the file and which keys a save
 * writes. The fixture opens a store on its own file before each test. Tests that care about the
 * disk save first, then open a second store on the same path or ask SQLite directly. The last test
 * uses no fixture, because its store must have no file.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "framework/setting/setting_manager.h"
#include "setting_test_support.h"

namespace {

using setting_test::TempFolder;

class SettingValues : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(store.Open(Db())); }
  std::string Db() const { return folder.PathOf("settings.db"); }

  // Declared before the store and so destroyed after it: a store saves pending changes when it
  // closes and still needs its folder then.
  TempFolder folder;
  fw::SettingManager store;
};

TEST_F(SettingValues, AbsentKeysReadTheirTypedDefault) {
  EXPECT_TRUE(store.GetBool("Sound", true));
  EXPECT_FALSE(store.GetBool("Sound"));
  EXPECT_EQ(store.GetInt("UserData.GAME_LEVEL", 1), 1);
  EXPECT_EQ(store.GetInt("UserData.GAME_LEVEL"), 0);
  EXPECT_FLOAT_EQ(store.GetFloat("Music.Volume", 1.0f), 1.0f);
  EXPECT_EQ(store.GetString("UserData.MediaSource", "unknown"), "unknown");
  EXPECT_EQ(store.GetString("Setting.Language"), "");
  EXPECT_FALSE(store.HasSetting("Sound"));
  // The reads above must not have created the keys they asked for.
  EXPECT_TRUE(store.GetAllSettingNames().empty());
}

TEST_F(SettingValues, ReadsSeeUnsavedWrites) {
  store.SetInt("UserData.MONEY", 250);
  store.SetString("COMPLETE_LEVELS", "{\"1\":3}");
  EXPECT_TRUE(store.HasPendingChanges());
  EXPECT_EQ(store.GetInt("UserData.MONEY", 0), 250);
  EXPECT_EQ(store.GetString("COMPLETE_LEVELS"), "{\"1\":3}");
  store.SetInt("UserData.MONEY", 300);
  EXPECT_EQ(store.GetInt("UserData.MONEY", 0), 300);
}

TEST_F(SettingValues, AnEmptyStringIsAValueNotAnAbsence) {
  store.SetString("Setting.Language", "");
  EXPECT_TRUE(store.HasSetting("Setting.Language"));
  EXPECT_EQ(store.GetString("Setting.Language", "English"), "");
}

TEST_F(SettingValues, ReadingAsAnotherTypeGivesTheDefaultAndWarnsOncePerKey) {
  store.SetString("s", "12");
  store.SetInt("i", 1);
  store.SetFloat("f", 2.5f);
  store.SetBool("b", true);

  eng::LogCapture log;
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_FALSE(store.GetBool("i", false));
  EXPECT_FLOAT_EQ(store.GetFloat("i", 9.0f), 9.0f);
  // 2.5 is not cut down to 2: a value of another type is never converted here, the caller's
  // default comes back.
  EXPECT_EQ(store.GetInt("f", 7), 7);
  EXPECT_EQ(store.GetString("b", "x"), "x");
  // Six reads but four warnings: 's' is read twice as int, 'i' once as bool and once as float, and
  // each of them warns once; 'f' and 'b' add one each.
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 4);
  EXPECT_TRUE(log.Contains("'s' holds a string value and is read as int", eng::LogLevel::Warning));

  // Writing the key again with the type it is read as makes it readable, and quiet.
  store.SetInt("s", 12);
  EXPECT_EQ(store.GetInt("s", -1), 12);
  // Reading a key as the wrong type does not remove it.
  EXPECT_TRUE(store.HasSetting("i"));
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 4);
}

TEST_F(SettingValues, RefusesValuesThatCanNotBeKept) {
  store.SetFloat("Music.Volume", 0.5f);
  eng::LogCapture log;
  store.SetFloat("Music.Volume", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("Music.Volume", std::numeric_limits<float>::infinity());
  store.SetInt("", 3);
  // Each refused write logs one error, and NaN and infinity leave the earlier 0.5 in place.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 3);
  EXPECT_FLOAT_EQ(store.GetFloat("Music.Volume", 1.0f), 0.5f);
  EXPECT_FALSE(store.HasSetting(""));
}

TEST_F(SettingValues, RemovingSettings) {
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  ASSERT_TRUE(store.Save());
  store.SetInt("c", 3);

  EXPECT_TRUE(store.RemoveSetting("a"));    // saved
  EXPECT_TRUE(store.RemoveSetting("c"));    // not saved yet
  EXPECT_FALSE(store.RemoveSetting("zz"));  // never there
  EXPECT_FALSE(store.HasSetting("a"));
  EXPECT_EQ(store.GetInt("c", -1), -1);
  EXPECT_EQ(store.GetAllSettingNames(), std::vector<std::string>{"b"});

  store.RemoveAllSettings();
  EXPECT_TRUE(store.GetAllSettingNames().empty());
  EXPECT_EQ(store.GetInt("b", -1), -1);
  // Written between the clear and the save, so that one save must both drop the old rows and keep
  // this key. The reopened store shows that "b" is gone and "d" was not swept away with it.
  store.SetInt("d", 4);
  EXPECT_EQ(store.GetAllSettingNames(), std::vector<std::string>{"d"});
  ASSERT_TRUE(store.Save());
  store.Close();

  fw::SettingManager reopened(Db());
  EXPECT_EQ(reopened.GetAllSettingNames(), std::vector<std::string>{"d"});
  EXPECT_EQ(reopened.GetInt("d"), 4);
}

TEST_F(SettingValues, NamesAreSortedAndMergeSavedWithUnsaved) {
  store.SetBool("Vibrate", false);
  store.SetInt("UserData.MONEY", 1);
  ASSERT_TRUE(store.Save());
  store.SetFloat("Music.Volume", 1.0f);
  store.SetBool("Vibrate", true);
  // "Vibrate" is both saved and changed since, yet it is listed once.
  EXPECT_EQ(store.GetAllSettingNames(), (std::vector<std::string>{"Music.Volume", "UserData.MONEY", "Vibrate"}));
}

TEST_F(SettingValues, EveryKindOfValueComesBackExactlyFromTheFile) {
  struct Case {
    const char* key;
    fw::SettingValue value;
  };
  // The values are picked to expose losses: the ends of the int range, 0.1f, which has no exact
  // binary form, UTF-8 bytes and a nul inside a string. The length 3 keeps that nul; without it
  // the string would end at "a".
  const Case cases[] = {
      {"bool true", true},
      {"bool false", false},
      {"int zero", 0},
      {"int negative", -5},
      {"int min", INT_MIN},
      {"int max", INT_MAX},
      {"float tenth", 0.1f},
      {"float negative", -3.25f},
      {"float tiny", 1e-30f},
      {"float max", std::numeric_limits<float>::max()},
      {"string empty", std::string()},
      {"string chinese", std::string("\xe4\xb8\xad\xe6\x96\x87")},
      {"string with nul", std::string("a\0b", 3)},
      {"string json", std::string("{\"1\":3,\"10\":1,\"2\":2}")},
  };
  for (const Case& c : cases) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // With a plain if, each branch would have to compile for every type, and a string does
          // not fit SetInt.
          if constexpr (std::is_same_v<T, bool>) store.SetBool(c.key, v);
          if constexpr (std::is_same_v<T, int>) store.SetInt(c.key, v);
          if constexpr (std::is_same_v<T, float>) store.SetFloat(c.key, v);
          if constexpr (std::is_same_v<T, std::string>) store.SetString(c.key, v);
        },
        c.value);
  }
  ASSERT_TRUE(store.Save());
  store.Close();

  fw::SettingManager reopened(Db());
  for (const Case& c : cases) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>) {
            // Each default differs from the expected value, so a lost key can not pass: !v for a
            // bool, 1 for the int 0 and 0 for other ints, and -1.0, which is not among the floats.
            EXPECT_EQ(reopened.GetBool(c.key, !v), v) << c.key;
          } else if constexpr (std::is_same_v<T, int>) {
            EXPECT_EQ(reopened.GetInt(c.key, v == 0 ? 1 : 0), v) << c.key;
          } else if constexpr (std::is_same_v<T, float>) {
            // EXPECT_EQ and not EXPECT_FLOAT_EQ, since the float must come back without any
            // rounding.
            EXPECT_EQ(reopened.GetFloat(c.key, -1.0f), v) << c.key;
          } else {
            EXPECT_EQ(reopened.GetString(c.key, "default"), v) << c.key;
          }
        },
        c.value);
  }
}

TEST_F(SettingValues, SaveWritesOnlyTheChangedKeys) {
  store.SetInt("mine", 1);
  store.SetInt("theirs", 1);
  ASSERT_TRUE(store.Save());
  // Another writer changes a key this store has not touched since.
  ASSERT_TRUE(setting_test::ExecSql(Db(), "UPDATE settings SET value = 99 WHERE name = 'theirs'"));

  store.SetInt("mine", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(setting_test::QueryText(Db(), "SELECT value FROM settings WHERE name = 'mine'"), "2");
  // A save that wrote all keys would have put this back to 1, the value the store still has in
  // memory.
  EXPECT_EQ(setting_test::QueryText(Db(), "SELECT value FROM settings WHERE name = 'theirs'"), "99");
}

TEST_F(SettingValues, WritingTheStoredValueAgainLeavesNothingToSave) {
  store.SetInt("UserData.MONEY", 10);
  ASSERT_TRUE(store.Save());
  store.SetInt("UserData.MONEY", 10);
  // A write is compared with the saved value, so an equal one is not pending.
  EXPECT_FALSE(store.HasPendingChanges());
  store.SetFloat("UserData.MONEY", 10.0f);  // same number, another type: a change
  EXPECT_TRUE(store.HasPendingChanges());
}

TEST(SettingStoreWithoutFile, KeepsValuesInMemoryAndReportsSaveFailure) {
  fw::SettingManager store;
  store.SetInt("UserData.MONEY", 5);
  eng::LogCapture log;
  // With no file the save fails, but the value stays readable in memory.
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(log.Contains("no file", eng::LogLevel::Error));
  EXPECT_EQ(store.GetInt("UserData.MONEY"), 5);
  EXPECT_FALSE(store.Open(""));
}

}  // namespace
