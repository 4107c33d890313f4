/*
 * Runs a series of bot plays in worker processes and writes the report from their results.
 * RunSimulation builds the orders of one level, PlayAll starts a process for each and collects the
 * CSV rows the workers leave in files, and the mean result of each bot sets its money for the next
 * level. Levels therefore run strictly one after another, and only the plays within a level
 * overlap. The same program is both sides: SimulatorMain sends a worker's command line to
 * RunPlayOrder and the rest to RunSimulation.
 */
#include "app/simulator/simulator.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <tuple>

#include "app/bots/bot_match.h"
#include "app/launch_options.h"
#include "build_settings.h"
#include "engine/core/log.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A level that is hardly ever won still counts as played this many times at most.
constexpr float kMostPlaysToWin = 10.0f;

BotSkill SkillOf(BotStrength bot) {
  switch (bot) {
    case BotStrength::Average:
      return BotSkill::Average();
    case BotStrength::Strong:
      return BotSkill::Strong();
    case BotStrength::Newcomer:
      break;
  }
  return BotSkill::Newcomer();
}

// The seed of one play: the series, the level, the bot and the run mixed so that no two meet.
unsigned PlaySeed(unsigned series, int level, BotStrength bot, int run) {
  // Unsigned arithmetic wraps, so large values do no harm. The seed depends on these four inputs
  // alone, not on the number of jobs or the order in which plays end, so a play can be repeated.
  unsigned h = series * 2654435761u;
  for (unsigned v : {static_cast<unsigned>(level), static_cast<unsigned>(bot) + 1u, static_cast<unsigned>(run) + 1u}) {
    h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
  }
  return h;
}

std::string SelfBinary() {
  std::error_code ec;
  // An empty answer means the link could not be read; RunSimulation then refuses to start.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

// Starts one worker; answers its process id, or -1.
pid_t StartWorker(const std::string& binary, const PlayOrder& order) {
  std::vector<std::string> args = PlayOrderArgs(order);
  // The program's own path goes first, since by convention argv[0] names the program.
  args.insert(args.begin(), binary);
  const pid_t pid = fork();
  // The parent leaves here with the child's id, or with -1 when fork failed. Only the child goes
  // on.
  if (pid != 0) return pid;
  // The child: a headless game with nothing to show or play aloud, its chatter kept off the report.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The last argument 0 keeps a driver that the environment already names.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  // execv finds the end of the list by this null. The pointers lead into args, which must stay
  // unchanged until the call.
  argv.push_back(nullptr);
  execv(binary.c_str(), argv.data());
  // Reached only when execv failed. _exit skips the exit handlers and the output buffers copied
  // from the parent, which would otherwise be written twice; PlayAll sees the status 127 as a play
  // without a record.
  _exit(127);
}

bool ReadRow(const std::string& path, SimPlay& play) {
  std::ifstream in(path);
  std::string line;
  return in && std::getline(in, line) && ParseCsvRow(line, play);
}

// The plays of one level, `jobs` processes at once.
bool PlayAll(const std::string& binary, std::vector<PlayOrder> orders, int jobs, std::vector<SimPlay>& out) {
  // Maps each live worker to its order, because waitpid answers only with a process id. The loop
  // fills the free places up to jobs, waits for one worker to end, then fills again, so jobs must
  // be at least 1.
  std::map<pid_t, PlayOrder> running;
  size_t next = 0;
  bool ok = true;
  while (next < orders.size() || !running.empty()) {
    while (next < orders.size() && static_cast<int>(running.size()) < jobs) {
      const pid_t pid = StartWorker(binary, orders[next]);
      if (pid < 0) {
        eng::Log::Error("Simulator: a play could not be started.");
        return false;
      }
      running.emplace(pid, orders[next++]);
    }
    int status = 0;
    const pid_t done = waitpid(-1, &status, 0);
    if (done < 0) break;
    auto it = running.find(done);
    if (it == running.end()) continue;
    // A copy, because the erase below destroys the order in the map.
    const PlayOrder order = it->second;
    running.erase(it);
    SimPlay play;
    // A row counts only after a clean exit with 0; a worker that crashed or answered 1 is reported
    // and left out, and the other plays go on.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && ReadRow(order.resultFile, play)) {
      out.push_back(play);
    } else {
      eng::Log::Error("Simulator: level {} ({}, run {}) ended without a record (status {}).", order.level,
                      BotName(order.bot), order.run, status);
      ok = false;
    }
    std::error_code ec;
    // The play's folder and row file go whether it succeeded or not. An error here is ignored, as
    // the row is already in memory.
    fs::remove_all(order.dataDir, ec);
    fs::remove(order.resultFile, ec);
  }
  return ok;
}

}  // namespace

bool RunPlayOrder(const PlayOrder& order) {
  BotMatchOptions match;
  match.dataDir = order.dataDir;
  match.assetsRoot = order.assetsRoot;
  match.level = order.level;
  match.skill = SkillOf(order.bot);
  match.seed = order.seed;
  match.playSeed = order.seed;
  match.startMoney = order.startMoney;
  // A bot that shops comes to its level through the menu, as a player does between levels.
  if (match.skill.buysHeadStart) match.entry = BotMatchOptions::Entry::Menu;
  match.host.headless = true;
  match.host.width = 90;
  match.host.height = 160;
  match.host.targetFrameRate = 0;
  match.host.draw = false;
  match.frameSeconds = order.frameSeconds;
  match.timeLimit = order.timeLimit;
  const BotMatchResult result = PlayBotMatch(match);
  SimPlay play{order.level, order.bot, order.run, order.seed, result.record};
  std::ofstream out(order.resultFile);
  out << CsvRow(play) << "\n";
  // A match that did not start gives false, hence exit code 1, and the simulator drops the row
  // written above.
  return static_cast<bool>(out) && result.started;
}

SimulationResult RunSimulation(const SimulateOptions& options) {
  SimulationResult result;
  const std::string binary = options.binary.empty() ? SelfBinary() : options.binary;
  const std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  const fs::path report = options.reportDir.empty() ? fs::path(dataDir) / "simulation" : fs::path(options.reportDir);
  const std::string assets =
      options.assetsRoot.empty() ? std::string(build_settings::kSourceDir) + "/assets" : options.assetsRoot;
  // hardware_concurrency may answer 0 when it does not know, so at least one job is kept.
  const int jobs = options.jobs > 0 ? options.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  std::error_code ec;
  fs::create_directories(report / "plays", ec);
  if (ec || binary.empty()) {
    eng::Log::Error("Simulator: the report folder '{}' can not be made ({}), or no program runs the plays.",
                    report.string(), ec.message());
    return result;
  }
  result.ok = true;
  std::map<BotStrength, int> money;
  for (BotStrength bot : options.bots) money[bot] = options.startMoney;
  for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
    std::vector<PlayOrder> orders;
    for (BotStrength bot : options.bots) {
      for (int run = 0; run < options.runs; ++run) {
        PlayOrder o;
        o.level = level;
        o.bot = bot;
        o.run = run;
        o.seed = PlaySeed(options.seed, level, bot, run);
        o.startMoney = money[bot];
        const std::string name = fmt::format("L{}_{}_{}", level, BotName(bot), run);
        o.dataDir = (report / "plays" / name).string();
        o.resultFile = (report / "plays" / (name + ".csv")).string();
        o.assetsRoot = assets;
        o.frameSeconds = options.frameSeconds;
        o.timeLimit = options.timeLimit;
        orders.push_back(o);
      }
    }
    std::vector<SimPlay> plays;
    // PlayAll stands on the left of the && so that a level is still played after an earlier one
    // had a failure.
    result.ok = PlayAll(binary, orders, jobs, plays) && result.ok;
    for (BotStrength bot : options.bots) {
      int count = 0, wins = 0;
      double net = 0;
      for (const SimPlay& p : plays) {
        if (p.bot != bot) continue;
        ++count;
        wins += p.record.Won() ? 1 : 0;
        net += p.record.moneyEarned - p.record.moneySpent;
      }
      // Without a record for this bot its money stays as it was, and the division below is
      // avoided.
      if (count == 0) continue;
      // With 50 plays, 20 wins and a net sum of 6000, a win takes 50 / 20 = 2.5 plays at a mean of
      // 120 each, so the bot gains 300. With 2 wins the 25 plays are cut to 10, and with no win 10
      // is taken directly.
      const float playsToWin =
          wins > 0 ? std::min(kMostPlaysToWin, static_cast<float>(count) / static_cast<float>(wins)) : kMostPlaysToWin;
      money[bot] = std::max(0, money[bot] + static_cast<int>(net / count * playsToWin));
    }
    const std::vector<LevelSummary> done = Summarise(plays);
    std::fputs(SummaryText(done).c_str(), stdout);
    std::fflush(stdout);
    result.plays.insert(result.plays.end(), plays.begin(), plays.end());
  }
  // Removes the folder only when it is empty; if something was left inside, it stays and the error
  // is ignored.
  fs::remove(report / "plays", ec);
  // Plays arrive in the order their workers ended, which changes from run to run; sorting gives
  // the CSV a fixed order.
  std::sort(result.plays.begin(), result.plays.end(), [](const SimPlay& a, const SimPlay& b) {
    return std::tie(a.level, a.bot, a.run) < std::tie(b.level, b.bot, b.run);
  });
  result.summary = Summarise(result.plays);
  result.csvPath = (report / "plays.csv").string();
  result.htmlPath = (report / "report.html").string();
  std::ofstream csv(result.csvPath);
  csv << CsvHeader() << "\n";
  for (const SimPlay& p : result.plays) csv << CsvRow(p) << "\n";
  std::ofstream html(result.htmlPath);
  html << HtmlReport(result.summary, fmt::format("Ore Rush simulation: levels {}-{}, {} runs, series seed {}",
                                                 options.firstLevel, options.lastLevel, options.runs, options.seed));
  if (!csv || !html) {
    eng::Log::Error("Simulator: the report could not be written to '{}'.", report.string());
    result.ok = false;
  }
  return result;
}

int SimulatorMain(const std::vector<std::string>& args) {
  // Must come before the options are parsed, since ParseSimulateOptions would refuse
  // --simulate-play as unknown. Exit code 2 means unreadable arguments, 1 a failed run.
  if (!args.empty() && args.front() == "--simulate-play") {
    PlayOrder order;
    std::string error;
    if (!ParsePlayOrder(args, order, error)) {
      std::fprintf(stderr, "orerush: %s\n", error.c_str());
      return 2;
    }
    return RunPlayOrder(order) ? 0 : 1;
  }
  const SimulateParse parsed = ParseSimulateOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "orerush: %s\n", parsed.error.c_str());
    return 2;
  }
  const SimulationResult result = RunSimulation(parsed.options);
  // The paths are empty only when RunSimulation gave up before the first level; after failed plays
  // they are still printed.
  if (!result.htmlPath.empty()) std::printf("report: %s\n       %s\n", result.csvPath.c_str(), result.htmlPath.c_str());
  return result.ok ? 0 : 1;
}

}  // namespace app
