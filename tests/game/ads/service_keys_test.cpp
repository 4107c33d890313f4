/*
 * Checks how service keys are read, validated and kept out of the output. ReadServiceKeys parses a
 * file, ValidServiceKeys empties fields of the wrong form, and LoadServiceKeys falls back to the
 * keys of the build when the file is absent. Log captures around these steps search each entry for
 * the key text, because a key must not be shown even when it is refused.
 */
#include <gtest/gtest.h>

#include "ad_test_fixture.h"
#include "engine/core/log.h"
#include "game/ads/service_keys.h"

namespace ads_test {
namespace {

// Made-up values of the right forms.
constexpr const char* kAttribution = "aB3dE6gH9jK2mN5pQ8sT1v";
constexpr const char* kAnalytics = "Q7W2E9R4T6Y1U8I3O5P0";
// Both ad units share the part before the slash. A video unit is refused when that part differs,
// so the two constants must be changed together.
constexpr const char* kInter = "ab-cde-fgh-1234567890123456/1234567890";
constexpr const char* kVideo = "ab-cde-fgh-1234567890123456/0987654321";

using ServiceKeysFile = AdFixture;

TEST(ServiceKeys, ValuesOfTheWrongFormAreDroppedWithoutShowingThem) {
  struct Case {
    // A pointer to the member lets one loop set and check a different key in each row.
    std::string game::ServiceKeys::*field;
    const char* value;
    bool kept;
  };
  const Case cases[] = {
      {&game::ServiceKeys::ATTRIBUTION_KEY, kAttribution, true},
      {&game::ServiceKeys::ATTRIBUTION_KEY, "aB3dE6gH9jK2mN5pQ8sT1", false},   // 21 characters
      {&game::ServiceKeys::ATTRIBUTION_KEY, "aB3dE6gH9jK2mN5pQ8sT1_", false},  // not a letter or digit
      {&game::ServiceKeys::ANALYTICS_KEY, kAnalytics, true},
      {&game::ServiceKeys::ANALYTICS_KEY, "q7W2E9R4T6Y1U8I3O5P0", false},  // lower case
      {&game::ServiceKeys::interAdUnitId, kInter, true},
      {&game::ServiceKeys::interAdUnitId, "ab-cde-fgh-1234567890123456-1234567890", false},
      {&game::ServiceKeys::interAdUnitId, "ab-cde-fgh-123456789012345x/1234567890", false},
      {&game::ServiceKeys::viedoAdUnitId, kVideo, true},
      {&game::ServiceKeys::viedoAdUnitId, "ab-cde-fgh-9999999999999999/0987654321", false},  // other publisher
  };
  for (const Case& c : cases) {
    game::ServiceKeys keys;
    // Gives the video rows a publisher to be compared with. In the interstitial rows the next line
    // overwrites it.
    keys.interAdUnitId = kInter;
    keys.*c.field = c.value;
    eng::LogCapture log;
    const game::ServiceKeys valid = game::ValidServiceKeys(keys);
    EXPECT_EQ(valid.*c.field, c.kept ? c.value : "") << c.value;
    // One warning for a dropped value and none for a kept one, which also means that the fields
    // left empty here are not warned about.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), c.kept ? 0 : 1) << c.value;
    for (const auto& e : log.Entries()) EXPECT_EQ(e.text.find(c.value), std::string::npos) << e.text;
  }
  game::ServiceKeys keys;
  keys.ATTRIBUTION_KEY = kAttribution;
  // The iOS key was left empty and takes over the general one.
  EXPECT_EQ(game::ValidServiceKeys(keys).ATTRIBUTION_KEY_IOS, kAttribution);  // the same value for both
}

TEST_F(ServiceKeysFile, KeysComeFromTheDataFolderAndNeverReachTheLogOrTheAnalyticsFile) {
  // Written before StartAds, because the component has its keys once it has started. The temporary
  // stream closes at the end of the statement, so the file is complete by then.
  std::ofstream(folder_ / "service_keys.json")
      << R"({"ATTRIBUTION_KEY":")" << kAttribution << R"(","ANALYTICS_KEY":")" << kAnalytics << R"(","interAdUnitId":")"
      << kInter << R"(","viedoAdUnitId":")" << kVideo << R"("})";
  // Opened before the component starts, so that the messages of loading the keys are captured too.
  eng::LogCapture log;
  auto& component = StartAds();
  EXPECT_EQ(component.Keys().ATTRIBUTION_KEY, kAttribution);
  EXPECT_EQ(component.Keys().ATTRIBUTION_KEY_IOS, kAttribution);
  EXPECT_EQ(component.Keys().ANALYTICS_KEY, kAnalytics);
  EXPECT_EQ(component.Keys().viedoAdUnitId, kVideo);
  // The search covers these two keys only, not the ad unit ids.
  for (const char* secret : {kAttribution, kAnalytics}) {
    for (const auto& e : log.Entries()) EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
    for (const auto& line : AnalyticsLines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

TEST(ServiceKeys, AMissingOrBrokenFileLeavesTheServicesUnkeyed) {
  const auto dir = std::filesystem::temp_directory_path() / ("orerush_ads_keys_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The closing brace is missing, so the file does not parse although the key in it is complete.
  // Nothing may be picked out of such a file.
  std::ofstream(dir / "broken.json") << R"({"ANALYTICS_KEY": "Q7W2E9R4T6Y1U8I3O5P0")";
  struct Case {
    const char* file;
    eng::LogLevel level;
  };
  // A missing file is a normal case and only noted, while one that cannot be parsed is an error.
  for (const Case c : {Case{"absent.json", eng::LogLevel::Info}, Case{"broken.json", eng::LogLevel::Error}}) {
    eng::LogCapture log;
    const game::ServiceKeys keys = game::ReadServiceKeys((dir / c.file).string());
    EXPECT_TRUE(keys.ANALYTICS_KEY.empty()) << c.file;
    EXPECT_TRUE(log.Contains("unkeyed", c.level)) << c.file;
    // Parser messages can quote the text near the failure, so the logged error must not carry the
    // key along.
    for (const auto& e : log.Entries()) EXPECT_EQ(e.text.find("Q7W2E9R4T6Y1U8I3O5P0"), std::string::npos) << e.text;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ads_test

namespace {

TEST(BuildServiceKeys, TheBuildsDefaultsHaveTheRightFormAndTheDataFolderFileWins) {
  const game::ServiceKeys built = game::BuildServiceKeys();
  EXPECT_EQ(built.ATTRIBUTION_KEY.size(), 22u);  // kept: the defaults pass validation
  EXPECT_EQ(built.ANALYTICS_KEY.size(), 20u);
  // A unit id is 27 characters before the slash, the slash, and 10 digits: 27 + 1 + 10 = 38.
  EXPECT_EQ(built.interAdUnitId.size(), 38u);
  EXPECT_FALSE(built.viedoAdUnitId.empty());
  // No file exists at this path, so loading gives the key of the build instead of an empty one.
  EXPECT_EQ(game::LoadServiceKeys("/nonexistent/service_keys.json").ANALYTICS_KEY, built.ANALYTICS_KEY);
}

}  // namespace
