// The simulator: its command line, its CSV rows, and a short real run (two levels, two bots, two plays each, in
// worker processes of the game binary) that writes the CSV and the self-contained HTML page.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/simulator/simulator.h"
#include "build_settings.h"
#include "game/progress/shop_goods.h"
#include "support/temp_folder.h"

namespace {

// Follows the simulator from its command line to its report. Options and play orders are parsed
// from argument lists, a play goes through a CSV row and back, and a real run is checked against
// its own records, its CSV and its HTML page. That run needs the game binary and the assets
// folder, and the money expected at the start of level 2 is worked out from the same bot's plays
// of level 1. The CSV and the page are checked by counting and finding pieces of text.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // The search goes on behind the whole match, so matches don't overlap. An empty `what` would
  // match in place without end, so callers pass some text.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// A missing file reads as an empty string, and the counts expected of it then fail.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SimulateOptions, ReadsItsArgumentsAndRefusesBadOnes) {
  // The numbers are compared only for accepted lines; refused ones leave them at 0.
  struct Case {
    std::vector<std::string> args;
    bool ok;
    int first, last, runs;
    size_t bots;
  };
  // The first case pins the defaults: levels 1 to 10, 50 runs, 3 bots. A single level such as "4"
  // is both first and last. Ranges that run backwards or start at 0 are refused, as is an option
  // without its value or with an unknown name.
  const Case cases[] = {
      {{"--simulate"}, true, 1, 10, 50, 3},
      {{"--simulate", "--levels", "3-7", "--runs", "5", "--bots", "strong"}, true, 3, 7, 5, 1},
      {{"--simulate", "--levels", "4"}, true, 4, 4, 50, 3},
      {{"--simulate", "--bots", "newcomer,average", "--jobs", "3", "--seed", "9", "--report", "r"}, true, 1, 10, 50, 2},
      {{"--simulate", "--levels", "5-2"}, false, 0, 0, 0, 0},
      {{"--simulate", "--levels", "0-2"}, false, 0, 0, 0, 0},
      {{"--simulate", "--levels", "a-b"}, false, 0, 0, 0, 0},
      {{"--simulate", "--runs", "0"}, false, 0, 0, 0, 0},
      {{"--simulate", "--runs"}, false, 0, 0, 0, 0},
      {{"--simulate", "--jobs", "-1"}, false, 0, 0, 0, 0},
      {{"--simulate", "--bots", "expert"}, false, 0, 0, 0, 0},
      {{"--simulate", "--bots", ""}, false, 0, 0, 0, 0},
      {{"--simulate", "--frames", "10"}, false, 0, 0, 0, 0},
      {{"--simulate", "--money", "-5"}, false, 0, 0, 0, 0},
      {{"--simulate", "--money", "lots"}, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const app::SimulateParse r = app::ParseSimulateOptions(c.args);
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_EQ(r.error.empty(), c.ok) << line << ": " << r.error;
    // After a refusal, expected or not, the options mean nothing, so the comparisons are skipped.
    if (!c.ok || !r.error.empty()) continue;
    EXPECT_EQ(r.options.firstLevel, c.first) << line;
    EXPECT_EQ(r.options.lastLevel, c.last) << line;
    EXPECT_EQ(r.options.runs, c.runs) << line;
    EXPECT_EQ(r.options.bots.size(), c.bots) << line;
  }
  EXPECT_EQ(app::ParseSimulateOptions({"--simulate", "--money", "70"}).options.startMoney, 70);
  EXPECT_TRUE(app::IsSimulatorCommand({"--simulate"}));
  EXPECT_FALSE(app::IsSimulatorCommand({"--headless", "--simulate"})) << "only as the first argument";
}

TEST(SimulateOptions, APlayOrderSurvivesTheWorkersCommandLine) {
  // The seed is above 2147483647, so passing it through a signed 32-bit number on the way to the
  // worker would change it.
  app::PlayOrder order{7, app::BotStrength::Average, 3, 4000000000u, 123, "/d", "/a", "/r.csv", 0.05f, 90.0f};
  app::PlayOrder back;
  std::string error;
  ASSERT_TRUE(app::ParsePlayOrder(app::PlayOrderArgs(order), back, error)) << error;
  EXPECT_EQ(back.level, 7);
  EXPECT_EQ(back.bot, app::BotStrength::Average);
  EXPECT_EQ(back.seed, 4000000000u);
  EXPECT_EQ(back.startMoney, 123);
  EXPECT_EQ(back.resultFile, "/r.csv");
  EXPECT_FLOAT_EQ(back.timeLimit, 90.0f);
}

TEST(SimReport, ARowReadsBackAsItWasWrittenUnderItsHeader) {
  // Every number differs, so a column written in one place and read from another shows.
  app::SimPlay play;
  play.level = 12;
  play.bot = app::BotStrength::Strong;
  play.run = 3;
  play.seed = 4000000001u;
  app::PlayRecord& r = play.record;
  r.outcome = app::PlayRecord::Outcome::Lost;
  // The reason has no comma, which lets the comma count below stand for the number of columns.
  r.reason = "destroyed by a rival";
  int value = 100;
  // The sixteen fields get 100 to 115 in this order, so moneySpent is 115.
  for (int* field : {&r.killerLevel, &r.killerCargo, &r.shotsFired, &r.shotsLanded, &r.hitsTaken, &r.oreGround,
                     &r.orePickedUp, &r.oreSold, &r.oreLostToHits, &r.oreSpent, &r.startCargo, &r.startUpgradeLevel,
                     &r.upgrades, &r.startMoney, &r.moneyEarned, &r.moneySpent}) {
    *field = value++;
  }
  // These fractions are sums of powers of two, exact in binary and short in decimal, so writing
  // them as text need not round them.
  r.idleSeconds = 1.25f;
  r.gameSeconds = 2.5f;
  r.wallSeconds = 0.125;
  r.loadWallSeconds = 0.5;

  const std::string row = app::CsvRow(play);
  EXPECT_EQ(Count(row, ","), Count(app::CsvHeader(), ","));
  app::SimPlay back;
  ASSERT_TRUE(app::ParseCsvRow(row, back)) << row;
  // Writing the parsed play again compares all columns at once: a value read into the wrong field
  // would come out in another column.
  EXPECT_EQ(app::CsvRow(back), row);
  EXPECT_EQ(back.record.moneySpent, r.moneySpent);
  EXPECT_EQ(back.record.moneyEarned, r.moneyEarned);
  EXPECT_FLOAT_EQ(back.record.idleSeconds, 1.25f);
  EXPECT_DOUBLE_EQ(back.record.loadWallSeconds, 0.5);
  EXPECT_FALSE(app::ParseCsvRow(row + ",1", back)) << "a row with a column too many";
  // Cutting at the last comma takes away exactly one column.
  EXPECT_FALSE(app::ParseCsvRow(row.substr(0, row.rfind(',')), back)) << "a row with a column too few";
}

TEST(Simulator, AShortRunWritesOneRowAPlayAndThePlots) {
  testing_support::TempFolder folder("_sim");
  app::SimulateOptions options;
  options.firstLevel = 1;
  options.lastLevel = 2;
  options.runs = 2;
  options.bots = {app::BotStrength::Newcomer, app::BotStrength::Strong};
  options.jobs = 4;
  options.seed = 5;
  options.reportDir = folder.Root() + "/report";
  options.binary = ORE_GAME_BINARY;
  options.assetsRoot = std::string(build_settings::kSourceDir) + "/assets";
  options.timeLimit = 120.0f;
  // Enough for the strong bot's head start on the first level, not on the second.
  options.startMoney = 70;
  const app::SimulationResult result = app::RunSimulation(options);
  ASSERT_TRUE(result.ok);
  // 2 levels, 2 bots and 2 runs make 8 plays; the CSV has one line more for its header.
  ASSERT_EQ(result.plays.size(), 8u);

  const std::string csv = ReadAll(result.csvPath);
  EXPECT_EQ(Count(csv, "\n"), 9u) << csv;
  EXPECT_NE(csv.substr(0, csv.find('\n')).find(",money_spent,"), std::string::npos) << csv;
  // The commas on both sides match the name as a whole column, 2 levels by 2 runs for each bot.
  EXPECT_EQ(Count(csv, ",newcomer,"), 4u) << csv;
  EXPECT_EQ(Count(csv, ",strong,"), 4u) << csv;

  // Per bot, level 1's mean money earned less spent, and its plays and wins.
  std::map<app::BotStrength, std::array<int, 3>> levelOne;
  for (const app::SimPlay& p : result.plays) {
    const app::PlayRecord& r = p.record;
    SCOPED_TRACE("level " + std::to_string(p.level) + " " + app::BotName(p.bot) + ": " + r.Describe());
    EXPECT_NE(r.outcome, app::PlayRecord::Outcome::NotStarted);
    EXPECT_GT(r.gameSeconds, 0.0f);
    EXPECT_GT(r.wallSeconds, 0.0);
    EXPECT_GT(r.startCargo, 0);
    // A win takes ore and landed shots, a loss takes hits. A play that ends in neither way is held
    // to neither rule.
    if (r.Won()) {
      EXPECT_GT(r.oreGround, 0);
      EXPECT_GT(r.shotsLanded, 0);
    }
    if (r.outcome == app::PlayRecord::Outcome::Lost) {
      EXPECT_GT(r.hitsTaken, 0);
    }
    // The strong bot buys the head start whenever it can pay; the newcomer never shops.
    const bool buys = p.bot == app::BotStrength::Strong && r.startMoney >= game::ShopGoods::kHeadStartPrice;
    EXPECT_EQ(r.moneySpent, buys ? game::ShopGoods::kHeadStartPrice : 0);
    if (p.level == 1) {
      EXPECT_EQ(r.startMoney, options.startMoney);
      // The map creates a bot's entry with three zeros on first use, and the reference adds to it
      // in place.
      auto& [net, plays, wins] = levelOne[p.bot];
      net += r.moneyEarned - r.moneySpent;
      ++plays;
      wins += r.Won() ? 1 : 0;
    }
  }
  // The second level starts with what the first one left: earned less spent, per play it takes to win.
  for (const app::SimPlay& p : result.plays) {
    // This needs a loop of its own: level 1's sums must be complete before level 2 is judged by
    // them.
    if (p.level != 2) continue;
    const auto [net, plays, wins] = levelOne[p.bot];
    // With 2 plays and 1 win it takes 2 plays to win; without a win it counts as 10. A net of 60
    // over 2 plays is 30 a play, times 2 is 60, so a start of 70 becomes 130.
    const float playsToWin = wins > 0 ? std::min(10.0f, static_cast<float>(plays) / static_cast<float>(wins)) : 10.0f;
    // The gain is cut to a whole number before it is added, and the sum can't go below 0: a net of
    // -30 without a win gives -15 times 10, and 70 - 150 becomes 0.
    const int expected =
        std::max(0, options.startMoney + static_cast<int>(static_cast<double>(net) / plays * playsToWin));
    EXPECT_EQ(p.record.startMoney, expected) << app::BotName(p.bot);
  }

  const std::string html = ReadAll(result.htmlPath);
  // Each of the seven plots has one series per bot that played; the average bot wasn't asked for
  // and must not appear.
  EXPECT_EQ(Count(html, "<svg class=\"plot\""), 7u);
  EXPECT_EQ(Count(html, "class=\"series bot-newcomer\""), 7u);
  EXPECT_EQ(Count(html, "class=\"series bot-strong\""), 7u);
  EXPECT_EQ(Count(html, "class=\"series bot-average\""), 0u);
  // The first seven are the plots' titles, the last a column head of the table.
  for (const char* title : {"Win rate", "Time to win", "Ore collected", "Money earned", "Money spent in the shop",
                            "Upgrades bought", "Hits taken", "<th>money spent</th>"}) {
    EXPECT_NE(html.find(title), std::string::npos) << title;
  }
  EXPECT_EQ(Count(html, "<tr><td>"), 4u) << "one table row per level and bot";
  // An empty page would also pass these two checks, but the counts above have already ruled it
  // out.
  EXPECT_EQ(html.find("<script"), std::string::npos) << "the page needs no script";
  EXPECT_EQ(html.find("src="), std::string::npos) << "the page loads nothing";
}

}  // namespace
