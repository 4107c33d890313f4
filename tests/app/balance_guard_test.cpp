// The difficulty curve, loosely: a few seeded simulated plays of the first level, level 10 and the
// last shipped one, in the simulator's own worker processes, so that a change of the tables, the
// game config or the level generator that puts a wall into the curve, makes a level trivial or lets
// a level be won without ore fails here. The bounds are loose on purpose: a handful of plays only
// samples the spread the full report (`orerush --simulate`) measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/simulator/simulator.h"
#include "build_settings.h"
#include "support/temp_folder.h"

namespace {

std::string Assets() { return std::string(build_settings::kSourceDir) + "/assets"; }

// The last shipped level: the LevelTable's rows are numbered 1..N without gaps.
int LastLevel() {
  std::ifstream table(Assets() + "/DataTable/LevelTable.txt");
  int last = 0;
  for (std::string line; std::getline(table, line);) {
    if (line.size() > 1 && line[0] == '\t' && std::isdigit(static_cast<unsigned char>(line[1]))) {
      last = std::max(last, std::stoi(line.substr(1)));
    }
  }
  return last;
}

struct Sample {
  int level;
  app::BotStrength bot;
  int runs;
};

std::vector<app::SimPlay> Simulate(const Sample& sample, const std::string& reportDir) {
  app::SimulateOptions options;
  options.firstLevel = sample.level;
  options.lastLevel = sample.level;
  options.runs = sample.runs;
  options.bots = {sample.bot};
  options.jobs = 2;
  options.seed = 21;
  options.reportDir = reportDir;
  options.binary = ORE_GAME_BINARY;
  options.assetsRoot = Assets();
  const app::SimulationResult result = app::RunSimulation(options);
  EXPECT_TRUE(result.ok) << "level " << sample.level << " " << app::BotName(sample.bot);
  return result.plays;
}

int Wins(const std::vector<app::SimPlay>& plays) {
  return static_cast<int>(
      std::count_if(plays.begin(), plays.end(), [](const app::SimPlay& p) { return p.record.Won(); }));
}

std::string Describe(const std::vector<app::SimPlay>& plays) {
  std::string out;
  for (const app::SimPlay& p : plays) out += "  seed " + std::to_string(p.seed) + ": " + p.record.Describe() + "\n";
  return out;
}

TEST(BalanceGuard, LevelsOneTenAndTheLastKeepTheirCurve) {
  const int last = LastLevel();
  ASSERT_GE(last, 10) << "the LevelTable has fewer rows than the curve needs";
  testing_support::TempFolder folder("_balance");

  // Level 1: a newcomer wins, in a first session's time, neither at once nor after minutes.
  const std::vector<app::SimPlay> first = Simulate({1, app::BotStrength::Newcomer, 5}, folder.PathOf("l1"));
  EXPECT_GE(Wins(first), 4) << Describe(first);
  for (const app::SimPlay& p : first) {
    if (p.record.Won()) {
      EXPECT_GE(p.record.gameSeconds, 20.0f) << Describe(first);
      EXPECT_LE(p.record.gameSeconds, 110.0f) << Describe(first);
    }
  }

  // Level 10 and the last: no wall for a player who has the hang of it.
  std::vector<app::SimPlay> all = first;
  for (int level : {10, last}) {
    const std::vector<app::SimPlay> plays =
        Simulate({level, app::BotStrength::Average, 3}, folder.PathOf("avg" + std::to_string(level)));
    EXPECT_GE(Wins(plays), 1) << "level " << level << " is a wall for the average bot:\n" << Describe(plays);
    all.insert(all.end(), plays.begin(), plays.end());
  }

  // Level 10 is no walk-over for the strong bot: not every play a win inside 20 s.
  const std::vector<app::SimPlay> strong = Simulate({10, app::BotStrength::Strong, 3}, folder.PathOf("strong10"));
  const bool trivial = std::all_of(strong.begin(), strong.end(), [](const app::SimPlay& p) {
    return p.record.Won() && p.record.gameSeconds < 20.0f;
  });
  EXPECT_FALSE(trivial) << Describe(strong);
  all.insert(all.end(), strong.begin(), strong.end());

  // A level is won by mining: every win collected ore on the way.
  for (const app::SimPlay& p : all) {
    if (p.record.Won()) {
      EXPECT_GT(p.record.orePickedUp, 0) << "level " << p.level << " " << app::BotName(p.bot) << ": "
                                         << p.record.Describe();
    }
  }
}

}  // namespace
