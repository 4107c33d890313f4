// The game-over phase's records: the analytics events of a result, the game level a win raises and
// the new-level flag every result clears; a first finish only for a first attempt at a level the
// table still has (not for a repeat past its last row).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "framework/config/config_manager.h"
#include "framework/data_node/data_node_manager.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/event/event_manager.h"
#include "framework/fsm/fsm_manager.h"
#include "framework/procedure/procedure_manager.h"
#include "framework/resource/resource_manager.h"
#include "framework/setting/setting_manager.h"
#include "game/ads/ad_component.h"
#include "game/core/gf.h"
#include "game/data/level_table.h"
#include "game/procedures/game_over_procedure.h"
#include "game/procedures/menu_procedure.h"
#include "game/procedures/procedure_data.h"
#include "game/progress/user_data_component.h"

namespace {

using game::GF;

// Writes each analytics event as "name:levelID", such as "finish:3", or "name:-" when the event
// has no levelID, so a case can list what it expects as plain strings in order.
class RecordedAnalytics final : public game::AnalyticsService {
 public:
  explicit RecordedAnalytics(std::vector<std::string>& out) : out_(out) {}
  void Build(const game::AnalyticsOptions&, std::string_view) override {}
  void LogEvent(std::string_view name, const game::EventParams& params) override {
    auto id = params.find("levelID");
    out_.push_back(std::string(name) + ":" + (id == params.end() ? "-" : id->second));
  }

 private:
  // Refers to the fixture's own list, which is declared as its first member and so outlives the
  // world that holds the ad component.
  std::vector<std::string>& out_;
};

// One result of a level: the state before it, the events it must log in order and the stored game
// level after it.
struct ResultCase {
  const char* name;
  int gameLevel;
  bool playedBefore;  // the level's new-level flag already cleared
  bool isWin;
  std::vector<std::string> events;
  int gameLevelAfter;
};

// Builds only the services the game-over procedure is tested with, by hand and without a start
// scene, and puts them in the GF registry. The event and resource managers are declared before the
// config and table managers because those take references to them when constructed.
class GameOver : public ::testing::TestWithParam<ResultCase> {
 protected:
  void SetUp() override {
    // The process id keeps test runs in parallel processes apart. Cases in one process can get the
    // same name, so the folder is emptied first and no NEW_LV flag carries over from the case
    // before.
    dir_ = std::filesystem::temp_directory_path() / ("orerush_flow_game_over_" + std::to_string(::getpid()) + "_" +
                                                     std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    settings_ = std::make_unique<fw::SettingManager>((dir_ / "settings.db").string());
    std::string error;
    std::string rows;
    // Twenty tab-separated rows with an empty first column, ids 1 to 20, so level 21 is the first
    // one without a row.
    for (int id = 1; id <= 20; ++id) rows += "\t" + std::to_string(id) + "\t\tmap\tLevel\t60\t10\n";
    auto* levels = tables_.CreateDataTable<game::LevelTable>();
    ASSERT_TRUE(tables_.ParseData(*levels, rows, nullptr, error)) << error;
    GF::Setting = settings_.get();
    GF::Config = &config_;
    GF::DataTable = &tables_;
    GF::Event = &events_;
    GF::DataNode = &nodes_;
    eng::Node* node = world_.CreateNode("GF");
    GF::UserData = node->AddComponent<game::UserDataComponent>();
    GF::AD = node->AddComponent<game::ADComponent>();
    // Only analytics gets a service; the other three stay null.
    GF::AD->SetServices(std::make_unique<RecordedAnalytics>(events), nullptr, nullptr, nullptr);

    std::vector<std::unique_ptr<fw::ProcedureBase>> procedures;
    procedures.push_back(std::make_unique<game::GameOverProcedure>());
    // The menu is registered too because NextLevel switches to it.
    procedures.push_back(std::make_unique<game::MenuProcedure>());
    ASSERT_TRUE(procedureManager_.Initialize(fsmManager_, std::move(procedures)));
  }
  void TearDown() override {
    // The state machines stop while the GF services still exist. The registry is reset before the
    // settings are freed, and the folder goes last because the settings file lies in it.
    fsmManager_.Shutdown();
    GF::ResetRegistry();
    settings_.reset();
    std::filesystem::remove_all(dir_);
  }

  std::vector<std::string> events;
  std::filesystem::path dir_;
  std::unique_ptr<fw::SettingManager> settings_;
  fw::EventManager events_;
  fw::ResourceManager resources_{"."};
  fw::ConfigManager config_{events_, resources_};
  fw::DataTableManager tables_{events_, resources_};
  fw::DataNodeManager nodes_;
  eng::World world_;
  fw::FsmManager fsmManager_;
  fw::ProcedureManager procedureManager_;
};

TEST_P(GameOver, RecordsTheResult) {
  const ResultCase& c = GetParam();
  GF::UserData->SetGAME_LEVEL(c.gameLevel);
  // A flag that was never stored reads as true, so a new level needs no setup and only a played
  // one is written.
  if (c.playedBefore) GF::Setting->SetBool("NEW_LV" + std::to_string(c.gameLevel), false);
  // The result has to be in the state machine's data before the procedure starts. No update runs
  // between the start and the checks, so everything is recorded on entering.
  procedureManager_.Fsm()->SetData(game::ProcedureData::IsWin, c.isWin);
  ASSERT_TRUE(procedureManager_.StartProcedure<game::GameOverProcedure>());

  EXPECT_EQ(events, c.events);
  EXPECT_EQ(GF::UserData->GAME_LEVEL(), c.gameLevelAfter);
  // The default here is true, so false can only come from a stored value.
  EXPECT_FALSE(GF::Setting->GetBool("NEW_LV" + std::to_string(c.gameLevel), true)) << "the level has been played";
  // Looks one past the level now reached: after a win of level 1 that is NEW_LV3, after a loss of
  // level 3 it is NEW_LV4.
  EXPECT_TRUE(GF::Setting->GetBool("NEW_LV" + std::to_string(c.gameLevelAfter + 1), true)) << "others stay new";

  auto* over = procedureManager_.GetProcedure<game::GameOverProcedure>();
  over->NextLevel();
  EXPECT_NE(dynamic_cast<game::MenuProcedure*>(procedureManager_.CurrentProcedure()), nullptr);
  // The procedure object is still registered but no longer the current one, and a call on it must
  // not leave the menu.
  over->NextLevel();
  EXPECT_NE(dynamic_cast<game::MenuProcedure*>(procedureManager_.CurrentProcedure()), nullptr)
      << "a late second click from the result screen changes nothing";
}

// The two cases around the table's end differ by one: level 20 has a row and logs firstFinish,
// level 21 has none and logs only finish, though its flag is still new. Both raise the level.
INSTANTIATE_TEST_SUITE_P(
    Results, GameOver,
    ::testing::Values(ResultCase{"FirstWin", 1, false, true, {"finish:1", "firstFinish:1"}, 2},
                      ResultCase{"WinAfterALoss", 3, true, true, {"finish:3"}, 4},
                      ResultCase{"Loss", 3, false, false, {"fail:3"}, 3},
                      ResultCase{"WinOfARepeat", 21, false, true, {"finish:21"}, 22},
                      ResultCase{"WinOfTheLastRow", 20, false, true, {"finish:20", "firstFinish:20"}, 21}),
    [](const ::testing::TestParamInfo<ResultCase>& p) { return std::string(p.param.name); });

}  // namespace
