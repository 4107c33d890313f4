// A newcomer wins level 1: the newcomer bot plays it through the player's own input (drags on the
// on-screen stick and taps on the HUD, as SDL events in the host's queue) with a person's reaction
// time, driving at stones, selling when full, upgrading when the ore leaves some over, and fighting
// the rival face to face; it wins within two minutes of game time in at least nine of ten runs.
// Every run draws a new seed; ORE_BOT_SEED repeats a series (each run's seed is printed). The game
// runs headless with drawing off (the HUD is still laid out, so its taps land) on long frames of
// the virtual clock, so that ten levels take little time; the bot still looks and acts on game
// time, every 0.3 s or so. A won play ground ore, and a play's record adds up.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include "app/bots/bot_match.h"
#include "build_settings.h"
#include "support/temp_folder.h"

namespace {

constexpr int kRuns = 10;
constexpr int kWinsNeeded = 9;

unsigned SeriesSeed() {
  if (const char* seed = std::getenv("ORE_BOT_SEED")) return static_cast<unsigned>(std::strtoul(seed, nullptr, 10));
  return std::random_device{}();
}

TEST(NewcomerBot, WinsLevelOneNineTimesInTen) {
  const unsigned series = SeriesSeed();
  int wins = 0;
  std::string runs;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRuns; ++i) {
    testing_support::TempFolder data("_" + std::to_string(i));
    app::BotMatchOptions options;
    options.dataDir = data.Root();
    options.assetsRoot = std::string(build_settings::kSourceDir) + "/assets";
    options.level = 1;
    options.skill = app::BotSkill::Newcomer();
    options.seed = series + static_cast<unsigned>(i);
    options.host.headless = true;
    options.host.width = 90;
    options.host.height = 160;
    options.host.targetFrameRate = 0;
    options.host.draw = false;
    options.frameSeconds = 0.05f;
    options.timeLimit = 120.0f;
    const app::BotMatchResult result = app::PlayBotMatch(options);
    ASSERT_TRUE(result.started) << "level 1 never started (seed " << options.seed << ")";
    if (result.won) ++wins;
    const app::PlayRecord& r = result.record;
    if (result.won) {
      EXPECT_GT(r.oreGround, 0) << r.Describe();
      EXPECT_GT(r.shotsLanded, 0) << r.Describe();
      EXPECT_GT(r.moneyEarned, 0) << "the win's reward was not claimed: " << r.Describe();
    }
    // What came in went out or stayed: the stack never holds less than nothing.
    EXPECT_GE(r.startCargo + r.orePickedUp - r.oreSold - r.oreLostToHits - r.oreSpent, 0) << r.Describe();
    EXPECT_LE(r.idleSeconds, r.gameSeconds) << r.Describe();
    runs += "  seed " + std::to_string(options.seed) + ": " + result.Describe() + "\n";
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("newcomer bot, series seed %u (ORE_BOT_SEED repeats it), %.1f s wall clock:\n%s", series, wall,
              runs.c_str());
  EXPECT_GE(wins, kWinsNeeded) << runs;
}

}  // namespace
