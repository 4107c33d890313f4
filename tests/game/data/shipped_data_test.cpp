// The data files the game ships, read through the same loaders as at start-up: a bad line or a
// broken reference in assets/ fails here instead of on a player's phone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

#include "build_settings.h"
#include "engine/core/log.h"
#include "framework/config/config_manager.h"
#include "framework/config/load_config_events.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/data_table/load_data_table_events.h"
#include "framework/event/event_manager.h"
#include "framework/localization/load_dictionary_events.h"
#include "framework/localization/localization_manager.h"
#include "framework/resource/resource_manager.h"
#include "game/data/data_table_extension.h"
#include "game/data/json_localization_helper.h"
#include "game/data/level_table.h"
#include "game/data/player_table.h"
#include "game/data/stone_table.h"
#include "game/data/ui_table.h"
#include "game/data/upgrade_table.h"
#include "game/data/utility_ext_path.h"
#include "game/data/weapon_table.h"

namespace {

const std::string kAssets = std::string(build_settings::kSourceDir) + "/assets";

// Declaration order matters here: the three managers are constructed from events and resources, so
// those come first. The listeners come last and are therefore destroyed first, while the event
// manager, the counter and the failure list that their callbacks use still exist.
struct ShippedData : ::testing::Test {
  fw::EventManager events;
  fw::ResourceManager resources{kAssets};
  fw::DataTableManager tables{events, resources};
  fw::ConfigManager config{events, resources};
  fw::LocalizationManager localization{events, resources};
  int successes = 0;
  std::vector<std::string> failures;
  std::vector<fw::EventSubscription> listeners;

  void SetUp() override {
    localization.SetLocalizationHelper(std::make_unique<game::JsonLocalizationHelper>());
    // Generic lambdas let one callback serve three event types: each success only adds to a count,
    // and each failure keeps its message for the test output.
    auto ok = [this](auto&) { ++successes; };
    auto failed = [this](auto& e) { failures.push_back(e.ErrorMessage()); };
    listeners.push_back(events.Subscribe<fw::LoadDataTableSuccessEventArgs>(ok));
    listeners.push_back(events.Subscribe<fw::LoadConfigSuccessEventArgs>(ok));
    listeners.push_back(events.Subscribe<fw::LoadDictionarySuccessEventArgs>(ok));
    listeners.push_back(events.Subscribe<fw::LoadDataTableFailureEventArgs>(failed));
    listeners.push_back(events.Subscribe<fw::LoadConfigFailureEventArgs>(failed));
    listeners.push_back(events.Subscribe<fw::LoadDictionaryFailureEventArgs>(failed));
  }

  // Runs the managers by hand in place of a game loop. Resources go first and events last, so a
  // result can be delivered in the round that produced it, and work that needs another round gets
  // one. Nothing waits beyond the five rounds: a load still pending then shows up as a missing
  // success.
  void Pump() {
    for (int i = 0; i < 5; ++i) {
      resources.Update();
      tables.Update();
      config.Update();
      localization.Update();
      events.Update();
    }
  }
};

TEST_F(ShippedData, EveryTableConfigAndDictionaryLoads) {
  // ColorTable and CameraViewTable are only checked for loading; the other six are also looked
  // into below.
  for (const char* name : {"UITable", "LevelTable", "ColorTable", "CameraViewTable", "UpgradeTable", "WeaponTable",
                           "StoneTable", "PlayerTable"}) {
    game::DataTableExtension::LoadDataTable(tables, name, this);
  }
  config.ReadData(game::UtilityExt::Path::GetConfigPath("GameConfig"), this);
  localization.ReadData(game::UtilityExt::Path::GetLanguagePath("English"), this);
  Pump();
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(failures.empty()) << failures.front();
  // Eight tables, one config and one dictionary make ten. A new name in the list above must raise
  // this number too.
  EXPECT_EQ(successes, 10);

  // Rows reference each other by id.
  auto* levels = tables.GetDataTable<game::LevelTable>();
  auto* upgrades = tables.GetDataTable<game::UpgradeTable>();
  auto* players = tables.GetDataTable<game::PlayerTable>();
  auto* weapons = tables.GetDataTable<game::WeaponTable>();
  auto* stones = tables.GetDataTable<game::StoneTable>();
  auto* ui = tables.GetDataTable<game::UITable>();
  // Stops the test here if a table is missing, since everything below dereferences these pointers.
  ASSERT_TRUE(levels && upgrades && players && weapons && stones && ui);
  EXPECT_GE(levels->Count(), 10);
  // With distinct ids starting at 1, the highest id equals the row count only if none is skipped:
  // ids 1, 2, 4 give a count of 3 but a maximum of 4.
  EXPECT_EQ(levels->MaxIdDataRow()->Id(), levels->Count());  // 1..N without gaps
  EXPECT_EQ(upgrades->MaxIdDataRow()->Id(), upgrades->Count());
  EXPECT_GE(upgrades->Count(), 10);
  // Starts below zero so that a first upgrade costing 0 passes. After that each cost must be
  // strictly higher than the one before: 0, 100, 100 would fail at the third row.
  int lastCost = -1;
  for (const game::UpgradeTable* row : upgrades->GetAllDataRows()) {
    // The references form a chain: an upgrade names a player row, and the loop after this one
    // checks that each player row names an existing weapon.
    EXPECT_TRUE(players->HasDataRow(row->PlayerId())) << "upgrade " << row->Id();
    EXPECT_GT(row->CostNum(), lastCost) << "upgrade " << row->Id();
    lastCost = row->CostNum();
  }
  for (const game::PlayerTable* row : players->GetAllDataRows()) {
    EXPECT_TRUE(weapons->HasDataRow(row->WeaponId())) << "player " << row->Id();
  }
  EXPECT_GE(weapons->Count(), 3);
  EXPECT_TRUE(weapons->HasDataRow(2));
  EXPECT_GE(stones->Count(), 3);
  EXPECT_TRUE(stones->HasDataRow(1));
  // The ids from 1 to 11 are checked one by one, because a row count alone would not show which
  // form is missing.
  for (int id = 1; id <= 11; ++id) EXPECT_TRUE(ui->HasDataRow(id)) << "form " << id;

  for (const char* key : {"DEFAULT_COINS", "AD2MONEY_LV_MAX", "FBAD_LIMIT_TRIGGER", "FBAD_LIMIT_RATIO",
                          "FEEDBACK_EMAIL", "POLICY_ANDROID"}) {
    EXPECT_TRUE(config.HasConfig(key)) << key;
  }
}

TEST_F(ShippedData, DictionariesLoadAndShareOneKeySet) {
  // Reads one language and returns its keys. It uses EXPECT throughout, because ASSERT needs a
  // function that returns void.
  auto keys = [](const char* language) {
    std::ifstream in(kAssets + "/Language/" + language + ".json");
    std::stringstream text;
    text << in.rdbuf();
    // Each call gets managers of its own. With a shared one, keys from the language read before
    // would satisfy HasRawString for the next.
    fw::EventManager bus;
    fw::ResourceManager files{kAssets};
    fw::LocalizationManager dictionary{bus, files};
    game::JsonLocalizationHelper helper;
    EXPECT_TRUE(helper.ParseData(dictionary, text.str(), nullptr)) << language;
    // The text is parsed a second time to list the keys, which are then looked up in the manager.
    // The last argument turns exceptions off.
    const nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    std::set<std::string> out;
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
      EXPECT_TRUE(dictionary.HasRawString(it.key())) << language << ": " << it.key();
      out.insert(it.key());
    }
    return out;
  };
  const auto english = keys("English");
  // Without this check, three dictionaries with no keys would compare equal and pass.
  EXPECT_FALSE(english.empty());
  // Comparing whole sets catches a difference in both directions, a key missing from the
  // translation as well as one that English lacks. The order of the keys in the files does not
  // matter.
  EXPECT_EQ(keys("ChineseSimplified"), english);
  EXPECT_EQ(keys("ChineseTraditional"), english);
}

}  // namespace
