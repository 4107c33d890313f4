/*
 * Checks how the player's stored progress is read, changed and protected against damaged records.
 * The fixture builds the managers over a temporary settings file and hands them to the component
 * through the static pointers in GF. Tests either go through the component's setters or write
 * straight into the settings, which is how values get in that the setters would refuse. Change
 * events are queued, so a test that looks at the recorded changes has to run events_.Update()
 * first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/config/config_manager.h"
#include "framework/data_node/data_node_manager.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/event/event_manager.h"
#include "framework/resource/resource_manager.h"
#include "framework/setting/setting_manager.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/exit_time.h"
#include "game/core/gf.h"
#include "game/data/level_table.h"
#include "game/data/ui_table.h"
#include "game/progress/user_data_changed_event_args.h"
#include "game/progress/user_data_component.h"
#include "game/ui/service_views.h"
#include "game/ui/ui_extension.h"
#include "game/ui/ui_views.h"

namespace {

using game::GF;
using game::UserDataType;

// One recorded change event, with both values unpacked to int. The any_cast in the recorder throws
// for another payload type, so a change that carries something else needs its own handling there.
struct Change {
  UserDataType type;
  int oldValue;
  int value;
};

class UserData : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side out of each
    // other's settings file.
    dir_ = std::filesystem::temp_directory_path() / ("orerush_user_data_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    settings_ = std::make_unique<fw::SettingManager>((dir_ / "settings.db").string());
    std::string error;
    // The expected numbers below rest on these four values: 50 coins at the start, advert levels
    // up to 5, and rewards that start at 100 and grow in steps of 20.
    ASSERT_TRUE(
        config_.ParseData("\tDEFAULT_COINS\t\t50\n\tAD2MONEY_LV_MAX\t\t5\n\tAD2MONEY_BASE\t\t100\n"
                          "\tAD2MONEY_EXT\t\t20\n",
                          error))
        << error;
    std::string rows;
    // The ids run from 1 to 20 without a gap, which is what makes game level 21 come round to row
    // 1.
    for (int id = 1; id <= 20; ++id) rows += "\t" + std::to_string(id) + "\t\tmap\tLevel\t60\t10\n";
    auto* levels = tables_.CreateDataTable<game::LevelTable>();
    ASSERT_TRUE(tables_.ParseData(*levels, rows, nullptr, error)) << error;

    // The pointers are set before the component is added, so it finds its managers from the start.
    GF::Setting = settings_.get();
    GF::Config = &config_;
    GF::DataTable = &tables_;
    GF::Event = &events_;
    GF::DataNode = &nodes_;
    component_ = world_.CreateNode("GF")->AddComponent<game::UserDataComponent>();
    changeRecorder_ = events_.Subscribe<game::UserDataChangedEventArgs>([this](game::UserDataChangedEventArgs& c) {
      changes_.push_back({c.Type(), std::any_cast<int>(c.OldValue()), std::any_cast<int>(c.Value())});
    });
  }
  void TearDown() override {
    // The static pointers refer to members of this fixture and are dropped first. The settings are
    // then closed before their folder is deleted. world_ and its component live on until the
    // fixture itself is destroyed.
    GF::ResetRegistry();
    settings_.reset();
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
  // The order of these members matters: config_ and tables_ are built from events_ and resources_,
  // so those two come first. Destruction runs the other way, so the subscription, declared last,
  // ends while events_ still exists.
  fw::EventManager events_;
  fw::ResourceManager resources_{"."};
  fw::ConfigManager config_{events_, resources_};
  fw::DataTableManager tables_{events_, resources_};
  fw::DataNodeManager nodes_;
  std::unique_ptr<fw::SettingManager> settings_;
  eng::World world_;
  game::UserDataComponent* component_ = nullptr;
  std::vector<Change> changes_;
  fw::EventSubscription changeRecorder_;
};

TEST_F(UserData, FreshInstallStartsFromTheDefaults) {
  EXPECT_EQ(component_->MONEY(), 50);
  EXPECT_EQ(component_->GAME_LEVEL(), 1);
  EXPECT_EQ(component_->AD2MONEY_LV(), 0);
  // No exit time has been stored yet, which counts as a new day with no interval to report.
  EXPECT_TRUE(component_->IsNewDay());
  EXPECT_EQ(component_->GetLastPlayInterval(), 0.0);
}

TEST_F(UserData, NegativeMoneyIsStoredAsZeroAndAnnouncedOnTheNextUpdate) {
  // Both calls queue an event. The second carries the 0 that was stored, not the -5 that was asked
  // for, and its old value is the 80 of the first call.
  component_->SetMONEY(80);
  component_->SetMONEY(-5);
  EXPECT_EQ(component_->MONEY(), 0);
  EXPECT_TRUE(changes_.empty());  // queued, not delivered in the call
  events_.Update();
  ASSERT_EQ(changes_.size(), 2u);
  EXPECT_EQ(changes_[1].type, UserDataType::MONEY);
  EXPECT_EQ(changes_[1].oldValue, 80);
  EXPECT_EQ(changes_[1].value, 0);
}

TEST_F(UserData, AdvertRewardGrowsByTheStepEachLevel) {
  // The increase itself grows by 20 a level: 20, then 40, then 60. Level 3 gives 100 + 20 * (1 + 2
  // + 3) = 220.
  const int expected[] = {100, 120, 160, 220};
  for (int level = 0; level <= 3; ++level) {
    component_->SetAD2MONEY_LV(level);
    EXPECT_EQ(component_->AD2MONEY(), expected[level]) << "level " << level;
  }
  component_->SetAD2MONEY_LV(9);
  EXPECT_EQ(component_->AD2MONEY_LV(), 5);  // clamped to AD2MONEY_LV_MAX
}

TEST_F(UserData, LevelsRepeatOnceTheTableIsExhausted) {
  // With 20 rows the row is (level - 1) % 20 + 1: level 21 gives 20 % 20 + 1 = 1, and level 40
  // gives 39 % 20 + 1 = 20.
  const std::pair<int, int> cases[] = {{1, 1}, {20, 20}, {21, 1}, {40, 20}};
  for (auto [gameLevel, row] : cases) {
    component_->SetGAME_LEVEL(gameLevel);
    EXPECT_EQ(component_->GetCurrentLevelId(), row) << "game level " << gameLevel;
  }
}

TEST_F(UserData, ATableWithoutPositiveIdsNamesOneOfItsOwnRows) {
  struct Case {
    std::vector<int> ids;
    int row;
  };
  // Without a positive id there is no count to take a remainder by, so the row with the largest id
  // is expected whatever the level. The ids are listed in ascending order because the failure
  // message takes the last one as the largest.
  const Case cases[] = {{{0}, 0}, {{-3, -1}, -1}, {{-5, 0}, 0}};
  for (const Case& c : cases) {
    // SetUp has already created a level table, and later rounds find the one from the round
    // before; it has to go before its replacement is created.
    tables_.DestroyDataTable(typeid(game::LevelTable));
    std::string rows;
    for (int id : c.ids) rows += "\t" + std::to_string(id) + "\t\tmap\tLevel\t60\t10\n";
    auto* levels = tables_.CreateDataTable<game::LevelTable>();
    std::string error;
    ASSERT_TRUE(tables_.ParseData(*levels, rows, nullptr, error)) << error;
    for (int gameLevel : {1, 7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
      // Written past the setter, which would not store a level below 1.
      settings_->SetInt("UserData.GAME_LEVEL", gameLevel);
      EXPECT_EQ(component_->GetCurrentLevelId(), c.row) << "largest id " << c.ids.back() << ", level " << gameLevel;
    }
  }
}

TEST_F(UserData, StoredLevelsAtTheIntLimitsStillNameARow) {
  // A level below 1 is never stored by the setter and reads as level 1.
  const std::pair<int, int> cases[] = {{std::numeric_limits<int>::min(), 1}, {std::numeric_limits<int>::max(), 7}};
  // For the largest int, 2147483646 % 20 is 6, so row 7 is expected. The smallest reads as level 1
  // and so names row 1.
  for (auto [gameLevel, row] : cases) {
    settings_->SetInt("UserData.GAME_LEVEL", gameLevel);
    EXPECT_EQ(component_->GetCurrentLevelId(), row) << "game level " << gameLevel;
  }
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Sales and rewards near the top of the range stop at the largest balance; costs stop at 0. Before,
// the sum wrapped negative and the "never below 0" rule stored 0: the whole balance was lost.
TEST_F(UserData, MoneyAddsAndSubtractsWithSaturation) {
  struct Case {
    int stored;
    int num;
    int money;
  };
  // The rows cover the edges on both sides: kMax - 10 plus 10 lands exactly on the limit, and kMax
  // plus kMin is -1, which is stored as 0. kMin has no positive counterpart in int, so a cost must
  // not be negated before it is compared.
  const Case cases[] = {
      {kMax - 1, 5, kMax}, {kMax, kMax, kMax}, {kMax, 1, kMax}, {kMax - 10, 10, kMax}, {100, -30, 70},
      {10, -30, 0},        {0, kMin, 0},       {kMax, kMin, 0}, {5, -kMax, 0},         {0, 0, 0},
  };
  for (const Case& c : cases) {
    // Writing the setting directly queues no change event, so the one counted below comes from
    // AddMONEY alone.
    settings_->SetInt("UserData.MONEY", c.stored);
    changes_.clear();
    component_->AddMONEY(c.num);
    EXPECT_EQ(component_->MONEY(), c.money) << c.stored << " + " << c.num;
    events_.Update();
    // An event is expected even where the balance stays the same, as for 0 + 0 or kMax + 1.
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(changes_[0].type, UserDataType::MONEY);
    EXPECT_EQ(changes_[0].oldValue, c.stored);
    EXPECT_EQ(changes_[0].value, c.money);
  }
}

TEST_F(UserData, CountersAndRewardsStopAtTheIntBounds) {
  struct Case {
    const char* what;
    int got;
    int expected;
  };
  // The results are collected first and compared in one table at the end, so each value is read
  // before the next step overwrites it.
  settings_->SetInt("UserData.GAME_LEVEL", kMax);
  component_->AddGAME_LEVEL(1);
  const int levelAtTop = component_->GAME_LEVEL();
  settings_->SetInt("UserData.GAME_LEVEL", kMax - 1);
  component_->AddGAME_LEVEL(1);
  const int levelBelowTop = component_->GAME_LEVEL();
  settings_->SetInt("UserData.GAME_LEVEL", 3);
  component_->AddGAME_LEVEL(kMin);
  const int levelDown = component_->GAME_LEVEL();
  component_->SetGAME_LEVEL(0);
  // The fallback 99 differs from the expected 1, so a level that was not stored at all would show.
  const int storedZero = settings_->GetInt("UserData.GAME_LEVEL", 99);
  component_->SetIntValue("Stats.Kills", kMax - 2);
  component_->AddIntValue("Stats.Kills", 5);
  const int killsUp = component_->GetIntValue("Stats.Kills");
  // These counters may be negative, so they stop at kMin, unlike money, which stops at 0, and the
  // level, which stops at 1.
  component_->SetIntValue("Stats.Kills", kMin + 2);
  component_->AddIntValue("Stats.Kills", -5);
  const int killsDown = component_->GetIntValue("Stats.Kills");
  // INT_MAX / 2 + 1 is 1073741824; doubled it is 2147483648, one more than an int holds, which
  // makes it the smallest base that has to be cut off when doubled.
  const Case cases[] = {
      {"level INT_MAX + 1", levelAtTop, kMax},
      {"level INT_MAX - 1 + 1", levelBelowTop, kMax},
      {"level 3 + INT_MIN", levelDown, 1},
      {"level set to 0 stores", storedZero, 1},
      {"data node INT_MAX - 2 + 5", killsUp, kMax},
      {"data node INT_MIN + 2 - 5", killsDown, kMin},
      {"reward 150 x 3", component_->GetMultiReward(150, 3), 450},
      {"reward (INT_MAX / 2 + 1) x 2", component_->GetMultiReward(kMax / 2 + 1, 2), kMax},
      {"reward INT_MAX x 3", component_->GetMultiReward(kMax, 3), kMax},
      {"reward INT_MIN x 2", component_->GetMultiReward(kMin, 2), kMin},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(UserData, StoredValuesOutOfRangeReadAsDefaultsWithAWarning) {
  struct Case {
    const char* key;
    int stored;
    int read;
  };
  const Case cases[] = {
      {"UserData.MONEY", -1, 0},     {"UserData.MONEY", -5, 0},      {"UserData.MONEY", kMin, 0},
      {"UserData.GAME_LEVEL", 0, 1}, {"UserData.GAME_LEVEL", -3, 1}, {"UserData.GAME_LEVEL", kMin, 1},
  };
  for (const Case& c : cases) {
    settings_->SetInt(c.key, c.stored);
    // A new capture for each case, opened after the value is planted, so exactly one warning has
    // to come from the single read below.
    eng::LogCapture log;
    const int read = std::string(c.key) == "UserData.MONEY" ? component_->MONEY() : component_->GAME_LEVEL();
    EXPECT_EQ(read, c.read) << c.key << " " << c.stored;
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1) << c.key << " " << c.stored;
  }
  // A stored negative balance is never the base of a sale: 10 is added to 0.
  settings_->SetInt("UserData.MONEY", -50);
  component_->AddMONEY(10);
  EXPECT_EQ(component_->MONEY(), 10);
  // The level after level 0 is 2, as after level 1.
  settings_->SetInt("UserData.GAME_LEVEL", 0);
  component_->AddGAME_LEVEL(1);
  EXPECT_EQ(component_->GAME_LEVEL(), 2);
  EXPECT_EQ(component_->GetCurrentLevelId(), 2);
}

TEST_F(UserData, DamagedStoredValuesAreLoggedAndReadAsTheirDefaults) {
  eng::LogCapture log;
  // Levels the setter never stores; the reward of the default level 0 is the base.
  for (int stored : {-1, 6, std::numeric_limits<int>::max()}) {
    // This key has no "UserData." prefix, and neither has COMPLETE_LEVELS; with the prefix the
    // test would write a setting that is not read. 6 is the first level above the configured
    // maximum of 5.
    settings_->SetInt("AD2MONEY_LV", stored);
    EXPECT_EQ(component_->AD2MONEY_LV(), 0) << stored;
    EXPECT_EQ(component_->AD2MONEY(), 100) << stored;
  }
  // Star counts that are no int leave their level out; the others stay.
  settings_->SetString("COMPLETE_LEVELS",
                       R"({"1":3,"2":99999999999,"3":-99999999999,"4":2.5,"5":"x","6":18446744073709551615})");
  // Too large, too small, a fraction, a text and the largest unsigned 64-bit number are all left
  // out. The last would turn into -1 if it were simply converted to a signed type.
  EXPECT_EQ(component_->GetCompleteLevels(), (std::map<std::string, int>{{"1", 3}}));
  // Exit times beyond the clock's range count as unreadable: a new day, no interval.
  for (const char* stored : {"9999-12-31 23:59:59", "1000-01-01 00:00:00"}) {
    settings_->SetString("UserData.EXIT_TIME", stored);
    EXPECT_TRUE(component_->IsNewDay()) << stored;
    EXPECT_EQ(component_->GetLastPlayInterval(), 0.0) << stored;
  }
  // Only a lower bound, because the same damaged level or exit time is read by two different calls
  // and may be reported for both.
  EXPECT_GE(log.Count(eng::LogLevel::Warning), 5);
}

TEST_F(UserData, CompletedLevelsKeepTheBestStarsInKeyOrder) {
  // The second result for level 3 is worse than the first and must not replace it.
  component_->AddCompleteLevel(3, 3);
  component_->AddCompleteLevel(3, 2);
  component_->AddCompleteLevel(10, 1);
  component_->AddCompleteLevel(2, 2);
  // The keys are strings and sort as text, so "10" comes before "2".
  EXPECT_EQ(settings_->GetString("COMPLETE_LEVELS"), R"({"10":1,"2":2,"3":3})");
  EXPECT_EQ(component_->GetCompleteLevels().at("3"), 3);

  for (const char* stored : {"", "   ", "{not json"}) {
    settings_->SetString("COMPLETE_LEVELS", stored);
    EXPECT_TRUE(component_->GetCompleteLevels().empty()) << stored;
  }
  EXPECT_EQ(component_->GetMultiReward(150, 3), 450);
}

// A star count nested a hundred thousand lists deep: the record is damaged, not the game.
TEST_F(UserData, DeeplyNestedStarCountIsLeftOut) {
  const int depth = 100000;
  // The brackets are balanced, so this is well-formed JSON and the count is wrong only for being a
  // list. Code that calls itself once per nesting level could run out of stack here, also while
  // freeing the parsed value.
  settings_->SetString("COMPLETE_LEVELS", R"({"1":2,"2":)" + std::string(depth, '[') + std::string(depth, ']') + "}");
  EXPECT_EQ(component_->GetCompleteLevels(), (std::map<std::string, int>{{"1", 2}}));
}

TEST_F(UserData, DailyResetRunsOnlyOnANewDay) {
  const auto now = std::chrono::system_clock::now();
  // The clock stands still for the whole test, so midnight can not fall between two calls and the
  // interval comes out exact.
  component_->now = [now] { return now; };
  settings_->SetInt("UserData.SHOW_RATING_COUNT", 3);
  settings_->SetInt("UserData.FB_AD_COUNT", 7);
  // Fifty hours always reach back to another local day, whatever the zone, and give 3000 minutes
  // as the interval.
  settings_->SetString("UserData.EXIT_TIME", game::FormatExitTime(now - std::chrono::hours(50)));
  EXPECT_TRUE(component_->IsNewDay());
  EXPECT_NEAR(component_->GetLastPlayInterval(), 50 * 60, 1.0);
  component_->InitUserSetting();
  EXPECT_EQ(settings_->GetInt("UserData.SHOW_RATING_COUNT", -1), 0);
  EXPECT_EQ(settings_->GetInt("UserData.FB_AD_COUNT", -1), 0);
  // Nothing in this test wrote this counter, so a 0 instead of the fallback -1 shows that the
  // reset itself stored it.
  EXPECT_EQ(settings_->GetInt("UserData.CLICK_FB_AD_COUNT", -1), 0);

  settings_->SetInt("UserData.SHOW_RATING_COUNT", 2);
  // With the exit time set to the present moment it is the same day, and the count of 2 has to
  // survive the second InitUserSetting.
  settings_->SetString("UserData.EXIT_TIME", game::FormatExitTime(now));
  EXPECT_FALSE(component_->IsNewDay());
  component_->InitUserSetting();
  EXPECT_EQ(settings_->GetInt("UserData.SHOW_RATING_COUNT", -1), 2);

  settings_->SetString("UserData.EXIT_TIME", "garbage");
  EXPECT_TRUE(component_->IsNewDay());  // unreadable counts as a new day
  EXPECT_EQ(component_->GetLastPlayInterval(), 0.0);
}

// Found by reading what the user data fuzzer feeds: each time lies in the clock's range, but their
// distance does not fit its ticks, and the interval came out negative.
TEST_F(UserData, PlayIntervalBetweenFarApartTimesDoesNotOverflow) {
  const auto now = *game::ParseExitTime("2026-12-24 10:00:00");
  component_->now = [now] { return now; };
  // The numbers are seconds from 1970, divided into minutes. From 1700 to the present set above is
  // 10318442400 seconds, about 1.03e19 nanoseconds, while a signed 64-bit count ends near 9.22e18.
  // An exit time in the future gives a negative interval: for 2260 it is -122556360 minutes.
  const struct {
    const char* stored;
    double minutes;
  } cases[] = {
      {"1700-01-01 00:00:00", (1798106400.0 + 8520336000.0) / 60.0},
      {"2260-01-01 00:00:00", (1798106400.0 - 9151488000.0) / 60.0},
  };
  for (const auto& c : cases) {
    settings_->SetString("UserData.EXIT_TIME", c.stored);
    ASSERT_TRUE(game::ParseExitTime(c.stored).has_value()) << c.stored;
    EXPECT_NEAR(component_->GetLastPlayInterval(), c.minutes, 1.0) << c.stored;
  }
}

// The exit time is stored in UTC; the day is the player's local one. Each case is an exit and a start
// in a zone other than UTC, where the UTC date and the local date differ for part of the day.
TEST_F(UserData, ADayIsTheLocalDayInEveryZone) {
  struct Case {
    const char* zone;  // POSIX form: the offset west of UTC
    const char* exitUtc;
    const char* nowUtc;
    bool newDay;
  };
  const Case cases[] = {
      // New York (UTC-5): 20:00 and 23:30 local on 22 December, the second already 23 December in UTC.
      {"EST5", "2025-12-23 01:00:00", "2025-12-23 04:30:00", false},
      {"EST5", "2025-12-22 15:00:00", "2025-12-23 01:00:00", false},
      {"EST5", "2025-12-23 04:30:00", "2025-12-23 05:30:00", true},  // 23:30 then 00:30 local
      // Tokyo (UTC+9): 08:00 and 23:00 local on 23 December, the first still 22 December in UTC.
      {"JST-9", "2025-12-22 23:00:00", "2025-12-23 14:00:00", false},
      {"JST-9", "2025-12-23 14:00:00", "2025-12-23 15:30:00", true},  // 23:00 then 00:30 local
      {"JST-9", "2025-12-23 10:00:00", "2025-12-23 14:59:00", false},
  };
  const char* saved = std::getenv("TZ");
  // Copied into a string because setenv below may invalidate the pointer that getenv returned.
  const std::string previous = saved ? saved : "";
  for (const Case& c : cases) {
    setenv("TZ", c.zone, 1);
    // Makes the C library take up the changed TZ. The setting holds for the whole process, which
    // is why it is put back at the end.
    tzset();
    const auto now = *game::ParseExitTime(c.nowUtc);
    component_->now = [now] { return now; };
    settings_->SetString("UserData.EXIT_TIME", c.exitUtc);
    EXPECT_EQ(component_->IsNewDay(), c.newDay) << c.zone << ": exit " << c.exitUtc << ", now " << c.nowUtc;
  }
  // A variable that was not set has to be removed again, since an empty TZ is not the same as
  // none.
  if (saved) {
    setenv("TZ", previous.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST_F(UserData, DataNodeIntegersLiveInMemory) {
  // A name that was never written reads as 0, and the first addition starts from there.
  EXPECT_EQ(component_->GetIntValue("Stats.Kills"), 0);
  component_->AddIntValue("Stats.Kills", 2);
  component_->AddIntValue("Stats.Kills", 3);
  EXPECT_EQ(component_->GetIntValue("Stats.Kills"), 5);
}

TEST_F(UserData, RatingPromptAtMostFourTimesADayAndNeverAfterRating) {
  eng::ComponentRegistry components;
  fw::UIManager ui(world_, components);
  ui.SetResourceManager(&resources_);
  ui.SetEventManager(&events_);
  // The table row below puts StarRateDialog in the group "Dialog", so that group has to exist
  // before a check can open the form.
  ui.AddUIGroup("Dialog", 1);
  GF::UI = &ui;
  std::string error;
  auto* forms = tables_.CreateDataTable<game::UITable>();
  ASSERT_TRUE(tables_.ParseData(*forms, "\t3\t\t100\tStarRateDialog\ttrue\tDialog\t0\t0\tfalse\n", nullptr, error))
      << error;
  game::ServiceViews::Attach(*component_);
  float next = 0.5f;
  // Replaces the random draw. next is captured by reference, so assigning to it later changes what
  // the following checks draw; 0.5 passes a ratio of 1 and fails a ratio of 0.
  component_->draw = [&next] { return next; };
  auto shown = [&] { return settings_->GetInt("UserData.SHOW_RATING_COUNT", 0); };

  // Two checks in one frame: the first opening is still loading when the second comes, so only one
  // prompt is used up.
  component_->CheckAndShowRating(1.0f);
  component_->CheckAndShowRating(1.0f);
  EXPECT_EQ(shown(), 1);
  EXPECT_TRUE(game::UIExtension::IsLoadingUIForm(ui, game::UIViews::StarRateDialog));
  ui.CloseAllLoadingUIForms();

  settings_->SetInt("UserData.SHOW_RATING_COUNT", 0);
  for (int call = 1; call <= 5; ++call) {
    component_->CheckAndShowRating(1.0f);
    // A form that is still loading blocks the next prompt, as shown above, so it is closed after
    // each call to let the daily count be the only limit.
    ui.CloseAllLoadingUIForms();
  }
  EXPECT_EQ(shown(), 4);  // counts 0 to 3 open it, the fifth call does not

  settings_->SetInt("UserData.SHOW_RATING_COUNT", 0);
  component_->CheckAndShowRating(0.0f);
  EXPECT_EQ(shown(), 0);
  next = 0.0f;
  component_->CheckAndShowRating(0.0f);
  EXPECT_EQ(shown(), 1);  // only a draw of exactly 0 passes a ratio of 0
  ui.CloseAllLoadingUIForms();

  // A damaged negative count is read as 0: still four prompts a day, not six.
  settings_->SetInt("UserData.SHOW_RATING_COUNT", -2);
  for (int call = 1; call <= 7; ++call) {
    component_->CheckAndShowRating(1.0f);
    ui.CloseAllLoadingUIForms();
  }
  EXPECT_EQ(shown(), 4);

  // A count of 1 leaves prompts to spare for the day, so the rating flag is the only thing that
  // can stop this one.
  settings_->SetInt("UserData.SHOW_RATING_COUNT", 1);
  settings_->SetBool("RATED_FIVE", true);
  component_->CheckAndShowRating(1.0f);
  EXPECT_EQ(shown(), 1);
  // ui is local to this test, so the static pointer must not outlive it.
  GF::UI = nullptr;
}

TEST(ExitTime, RoundTripsAndRefusesOtherTexts) {
  const auto t = std::chrono::system_clock::from_time_t(1766400000);
  EXPECT_EQ(game::FormatExitTime(t), "2025-12-22 10:40:00");
  EXPECT_EQ(game::ParseExitTime("2025-12-22 10:40:00"), t);
  // An empty text, another date format, a thirteenth month and a trailing character: the whole
  // text has to fit the format, not only its beginning.
  for (const char* bad : {"", "12/22/2025 10:40", "2025-13-01 00:00:00", "2025-12-22 10:40:00x"}) {
    EXPECT_FALSE(game::ParseExitTime(bad).has_value()) << bad;
  }
  // The clock's range ends in 2262; the text can name years up to 9999.
  for (const char* beyond : {"9999-12-31 23:59:59", "2263-01-01 00:00:00", "1600-01-01 00:00:00"}) {
    // A signed 64-bit count of nanoseconds reaches about 292 years to either side of 1970, so 1600
    // falls outside as well as 2263.
    EXPECT_FALSE(game::ParseExitTime(beyond).has_value()) << beyond;
  }
}

}  // namespace
