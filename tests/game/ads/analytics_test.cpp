/*
 * Checks that analytics events end up as one JSON object per line in a file in the data folder,
 * and that starting the component sets up its local services. The fixture tests go through
 * ADComponent, which logs LaunchGame by itself when it starts. The plain tests use AnalyticsFile
 * directly, with its clock replaced or its path made unusable.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ad_test_fixture.h"
#include "engine/core/log.h"
#include "game/ads/analytics_file.h"
#include "game/ads/local_services.h"

namespace ads_test {
namespace {

using Analytics = AdFixture;

TEST_F(Analytics, EveryLaunchWritesLaunchGameAsOneJsonLine) {
  auto& component = StartAds();
  component.SendEvent("start", {{"levelID", "3"}});

  const auto lines = AnalyticsLines();
  // One line comes from the start of the component and one from SendEvent.
  ASSERT_EQ(lines.size(), 2u);
  const auto launch = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(launch["name"], "LaunchGame");
  EXPECT_EQ(launch["parameters"], nlohmann::json({{"description", "How many times player launch this game"}}));
  EXPECT_TRUE(launch["time"].is_string());
  const auto start = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(start["name"], "start");
  EXPECT_EQ(start["parameters"]["levelID"], "3");

  // The next launch appends to the same file.
  world.Destroy(&component.GetNode());
  // Lets the old node go before a second component starts. The component reference must not be
  // used from here on.
  Frame();
  StartAds();
  // The two lines of the first launch are kept and the new LaunchGame is the third.
  ASSERT_EQ(AnalyticsLines().size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(AnalyticsLines()[2])["name"], "LaunchGame");
}

TEST_F(Analytics, StartInitialisesTheLocalServices) {
  auto& component = StartAds();
  // The fixture passes null for these services, so the casts prove that the component made the
  // local kind itself.
  auto* attribution = dynamic_cast<game::LocalAttribution*>(component.Attribution());
  auto* social = dynamic_cast<game::LocalSocial*>(component.Social());
  ASSERT_NE(attribution, nullptr);
  ASSERT_NE(social, nullptr);
  EXPECT_TRUE(attribution->Initialised());
  EXPECT_TRUE(attribution->Started());
  EXPECT_FALSE(attribution->DebugLog());
  EXPECT_TRUE(social->Initialised());
  EXPECT_EQ(component.OrganicState(), game::AttributionState::Unknown);
  // Starting at minus the cool-down makes a clock reading of 0 already a full cool-down later, so
  // the first forced load need not wait.
  EXPECT_EQ(component.LastForceLoadAdTime(), -component.forceLoadAdCd);
}

TEST(AnalyticsFile, TimeStampIsUtcWithMilliseconds) {
  const auto dir = std::filesystem::temp_directory_path() / ("orerush_ads_stamp_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  game::AnalyticsFile file((dir / "sub" / "analytics.jsonl").string());  // a missing folder is made
  // The replaced clock makes the stamp predictable. 1766400000 s is 10:40:00 UTC on that day, a
  // stamp in local time would differ between machines, and 7 ms must be padded to 007.
  file.now = [] { return std::chrono::system_clock::from_time_t(1766400000) + std::chrono::milliseconds(7); };
  // The byte 0xff cannot occur in UTF-8, and the JSON library by default throws when it writes
  // such text. The event must still come out as one line that parses.
  file.LogEvent("fail", {{"levelID", "12"}, {"bad", std::string("\xff", 1)}});
  std::ifstream in(dir / "sub" / "analytics.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  const auto j = nlohmann::json::parse(line);
  EXPECT_EQ(j["time"], "2025-12-22T10:40:00.007Z");
  EXPECT_EQ(j["parameters"]["levelID"], "12");
  EXPECT_FALSE(std::getline(in, line));
  std::filesystem::remove_all(dir);
}

TEST(AnalyticsFile, AWriteThatFailsIsLoggedAndTheGameGoesOn) {
  const auto dir = std::filesystem::temp_directory_path() / ("orerush_ads_fail_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // A plain file in the place of a folder makes both creating the folder and opening the log fail.
  // The temporary stream closes at the end of the statement, so the file is there before the loop.
  std::ofstream(dir / "taken") << "a file where the data folder should be";
  // The second path is empty, a failure with no folder involved. Each path gets its own log
  // capture, so the count of one error holds for each separately.
  for (const std::string& path : {(dir / "taken" / "analytics.jsonl").string(), std::string()}) {
    eng::LogCapture log;
    game::AnalyticsFile file(path);
    file.LogEvent("finish", {{"levelID", "1"}});
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1) << path;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ads_test
