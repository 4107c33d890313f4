// The simulator: plays levels A..B, each `runs` times per bot strength, with drawing off on long
// frames of the virtual clock (the physics keeps its fixed step), each play in a process of its own
// (fork and exec of the program with --simulate-play), `jobs` at once. Levels go in order, so each
// starts from the money the same bot would have reached by playing the ones before: the money at
// the start of level L is that of L-1 plus the mean money a play of L-1 earned less what it spent in
// the shop, times the plays it takes to win it (1 / win rate, at most 10 plays), never below none.
// The first level played starts with --money's (none by default). Bots that shop come to each level
// through the menu. The upgrade level is each level's own: the game starts every level's vehicle at
// its spawn's level, plus one with a head start bought. The report (plays.csv, report.html) goes to the report folder.
#pragma once

#include <string>
#include <vector>

#include "app/simulator/sim_report.h"
#include "app/simulator/simulate_options.h"

namespace app {

struct SimulationResult {
  bool ok = false;
  std::vector<SimPlay> plays;
  std::vector<LevelSummary> summary;
  std::string csvPath;
  std::string htmlPath;
};

SimulationResult RunSimulation(const SimulateOptions& options);
// A worker's play: one bot match with drawing off; its CSV row goes to order.resultFile.
bool RunPlayOrder(const PlayOrder& order);
// The command line's entry for --simulate and --simulate-play; answers the exit code.
int SimulatorMain(const std::vector<std::string>& args);

}  // namespace app
