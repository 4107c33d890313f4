#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/core/world.h"
#include "framework/config/config_manager.h"
#include "framework/data_node/data_node_manager.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/event/event_manager.h"
#include "framework/resource/resource_manager.h"
#include "framework/setting/setting_manager.h"
#include "framework/ui_form/ui_manager.h"
#include "game/data/level_table.h"
#include "game/data/ui_table.h"
#include "game/progress/exit_time.h"
#include "game/progress/user_data_changed_event_args.h"
#include "game/progress/user_data_component.h"
#include "game/shell/gf.h"

namespace {

using game::GF;
using game::UserDataType;

struct Change {
  UserDataType type;
  int oldValue;
  int value;
};

class UserData : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("orerush_user_data_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    settings_ = std::make_unique<fw::SettingManager>((dir_ / "settings.db").string());
    std::string error;
    ASSERT_TRUE(
        config_.ParseData("\tDEFAULT_COINS\t\t50\n\tAD2MONEY_LV_MAX\t\t5\n\tAD2MONEY_BASE\t\t100\n"
                          "\tAD2MONEY_EXT\t\t20\n",
                          error))
        << error;
    std::string rows;
    for (int id = 1; id <= 20; ++id) rows += "\t" + std::to_string(id) + "\t\tmap\tLevel\t60\t10\n";
    auto* levels = tables_.CreateDataTable<game::LevelTable>();
    ASSERT_TRUE(tables_.ParseData(*levels, rows, nullptr, error)) << error;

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
    GF::ResetRegistry();
    settings_.reset();
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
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
  EXPECT_TRUE(component_->IsNewDay());
  EXPECT_EQ(component_->GetLastPlayInterval(), 0.0);
}

TEST_F(UserData, NegativeMoneyIsStoredAsZeroAndAnnouncedOnTheNextUpdate) {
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
  const int expected[] = {100, 120, 160, 220};
  for (int level = 0; level <= 3; ++level) {
    component_->SetAD2MONEY_LV(level);
    EXPECT_EQ(component_->AD2MONEY(), expected[level]) << "level " << level;
  }
  component_->SetAD2MONEY_LV(9);
  EXPECT_EQ(component_->AD2MONEY_LV(), 5);  // clamped to AD2MONEY_LV_MAX
}

TEST_F(UserData, LevelsRepeatOnceTheTableIsExhausted) {
  const std::pair<int, int> cases[] = {{1, 1}, {20, 20}, {21, 1}, {40, 20}, {0, 20}};
  for (auto [gameLevel, row] : cases) {
    component_->SetGAME_LEVEL(gameLevel);
    EXPECT_EQ(component_->GetCurrentLevelId(), row) << "game level " << gameLevel;
  }
}

TEST_F(UserData, CompletedLevelsKeepTheBestStarsInKeyOrder) {
  component_->AddCompleteLevel(3, 3);
  component_->AddCompleteLevel(3, 2);
  component_->AddCompleteLevel(10, 1);
  component_->AddCompleteLevel(2, 2);
  EXPECT_EQ(settings_->GetString("COMPLETE_LEVELS"), R"({"10":1,"2":2,"3":3})");
  EXPECT_EQ(component_->GetCompleteLevels().at("3"), 3);

  for (const char* stored : {"", "   ", "{not json"}) {
    settings_->SetString("COMPLETE_LEVELS", stored);
    EXPECT_TRUE(component_->GetCompleteLevels().empty()) << stored;
  }
  EXPECT_EQ(component_->GetMultiReward(150, 3), 450);
}

TEST_F(UserData, DailyResetRunsOnlyOnANewDay) {
  const auto now = std::chrono::system_clock::now();
  component_->now = [now] { return now; };
  settings_->SetInt("UserData.SHOW_RATING_COUNT", 3);
  settings_->SetInt("UserData.FB_AD_COUNT", 7);
  settings_->SetString("UserData.EXIT_TIME", game::FormatExitTime(now - std::chrono::hours(50)));
  EXPECT_TRUE(component_->IsNewDay());
  EXPECT_NEAR(component_->GetLastPlayInterval(), 50 * 60, 1.0);
  component_->InitUserSetting();
  EXPECT_EQ(settings_->GetInt("UserData.SHOW_RATING_COUNT", -1), 0);
  EXPECT_EQ(settings_->GetInt("UserData.FB_AD_COUNT", -1), 0);
  EXPECT_EQ(settings_->GetInt("UserData.CLICK_FB_AD_COUNT", -1), 0);

  // Same day: with the local zone at UTC the stored UTC date is today's.
  setenv("TZ", "UTC", 1);
  tzset();
  settings_->SetInt("UserData.SHOW_RATING_COUNT", 2);
  settings_->SetString("UserData.EXIT_TIME", game::FormatExitTime(now));
  EXPECT_FALSE(component_->IsNewDay());
  component_->InitUserSetting();
  EXPECT_EQ(settings_->GetInt("UserData.SHOW_RATING_COUNT", -1), 2);

  settings_->SetString("UserData.EXIT_TIME", "garbage");
  EXPECT_TRUE(component_->IsNewDay());  // unreadable counts as a new day
  EXPECT_EQ(component_->GetLastPlayInterval(), 0.0);
}

TEST_F(UserData, DataNodeIntegersLiveInMemory) {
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
  ui.AddUIGroup("Dialog", 1);
  GF::UI = &ui;
  std::string error;
  auto* forms = tables_.CreateDataTable<game::UITable>();
  ASSERT_TRUE(tables_.ParseData(*forms, "\t3\t\t100\tStarRateDialog\ttrue\tDialog\t0\t0\tfalse\n", nullptr, error))
      << error;
  float next = 0.5f;
  component_->draw = [&next] { return next; };
  auto shown = [&] { return settings_->GetInt("UserData.SHOW_RATING_COUNT", 0); };

  for (int call = 1; call <= 5; ++call) component_->CheckAndShowRating(1.0f);
  EXPECT_EQ(shown(), 4);  // counts 0 to 3 open it, the fifth call does not

  settings_->SetInt("UserData.SHOW_RATING_COUNT", 0);
  component_->CheckAndShowRating(0.0f);
  EXPECT_EQ(shown(), 0);
  next = 0.0f;
  component_->CheckAndShowRating(0.0f);
  EXPECT_EQ(shown(), 1);  // only a draw of exactly 0 passes a ratio of 0

  settings_->SetBool("RATED_FIVE", true);
  component_->CheckAndShowRating(1.0f);
  EXPECT_EQ(shown(), 1);
  GF::UI = nullptr;
}

TEST(ExitTime, RoundTripsAndRefusesOtherTexts) {
  const auto t = std::chrono::system_clock::from_time_t(1766400000);
  EXPECT_EQ(game::FormatExitTime(t), "2025-12-22 10:40:00");
  EXPECT_EQ(game::ParseExitTime("2025-12-22 10:40:00"), t);
  for (const char* bad : {"", "12/22/2025 10:40", "2025-13-01 00:00:00", "2025-12-22 10:40:00x"}) {
    EXPECT_FALSE(game::ParseExitTime(bad).has_value()) << bad;
  }
}

}  // namespace
