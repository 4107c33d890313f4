// The simulator's command line: `--simulate [--levels A-B] [--runs N] [--bots newcomer,average,strong]
// [--jobs J] [--report DIR] [--seed S] [--money M]`, and the worker's own `--simulate-play ...`, with which the
// simulator starts one play in a process of its own.
#pragma once

#include <string>
#include <vector>

namespace app {

enum class BotStrength { Newcomer, Average, Strong };

const char* BotName(BotStrength bot);
bool BotByName(const std::string& name, BotStrength& bot);

struct SimulateOptions {
  int firstLevel = 1;
  int lastLevel = 10;
  int runs = 50;  // plays of each level per bot
  std::vector<BotStrength> bots{BotStrength::Newcomer, BotStrength::Average, BotStrength::Strong};
  int jobs = 0;                // processes at once; 0: one per processor
  std::string reportDir;       // empty: "simulation" under the data folder
  unsigned seed = 1;           // the series: each play's seeds derive from it
  int startMoney = 0;          // money at the first level played
  std::string dataDir;         // the data folder (the report's default home)
  std::string assetsRoot;      // empty: the source tree's assets
  std::string binary;          // the program that runs a play (--simulate-play); empty: this one
  float frameSeconds = 0.05f;  // game seconds a frame; physics keeps its fixed step
  float timeLimit = 180.0f;    // game seconds a play may last
};

// One play, as the simulator hands it to a worker process.
struct PlayOrder {
  int level = 1;
  BotStrength bot = BotStrength::Newcomer;
  int run = 0;
  unsigned seed = 1;
  int startMoney = 0;
  std::string dataDir;
  std::string assetsRoot;
  std::string resultFile;  // the worker writes the play's CSV row here
  float frameSeconds = 0.05f;
  float timeLimit = 180.0f;
};

struct SimulateParse {
  SimulateOptions options;
  std::string error;  // empty when the arguments were understood
};

// True when the command line asks for the simulator or a worker's play.
bool IsSimulatorCommand(const std::vector<std::string>& args);
SimulateParse ParseSimulateOptions(const std::vector<std::string>& args);
std::vector<std::string> PlayOrderArgs(const PlayOrder& order);
bool ParsePlayOrder(const std::vector<std::string>& args, PlayOrder& order, std::string& error);

}  // namespace app
