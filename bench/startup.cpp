// Start-up time as a player meets it: the real game binary launched headless in package mode (the
// build's packs), from the launch until the menu, its level shown, waits for a tap. The binary's
// --quit-at-menu prints "menu interactive" at that moment and quits; the time is taken when the line
// arrives. One launch first on a fresh data folder (it makes the settings store and warms the file
// cache) is not counted; then ten launches on that folder. Counters: median_ms, min_ms, max_ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLaunches = 10;
constexpr double kPatienceSeconds = 60.0;

// Seconds from the launch to the line, or a negative number (and `why`) when the game never said it.
double LaunchToMenu(const std::string& dataDir, std::string& why) {
  int out[2];
  if (pipe(out) != 0) {
    why = "no pipe";
    return -1.0;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {ORE_GAME_BINARY, "--headless", "--quit-at-menu", "--data-dir", dataDir};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  pid_t pid = 0;
  const auto start = Clock::now();
  const int spawned = posix_spawn(&pid, ORE_GAME_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    why = "the game binary did not start";
    return -1.0;
  }
  std::string seen;
  double seconds = -1.0;
  while (seconds < 0.0) {
    const double waited = std::chrono::duration<double>(Clock::now() - start).count();
    if (waited > kPatienceSeconds) break;
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[512];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<size_t>(n));
    if (seen.find("menu interactive") != std::string::npos) {
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
  }
  close(out[0]);
  if (seconds < 0.0) {
    kill(pid, SIGKILL);
    why = "the game never reached an interactive menu";
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return seconds;
}

void BM_StartToMenu(benchmark::State& state) {
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("orerush_startup_" + std::to_string(getpid()));
  std::filesystem::remove_all(dataDir);
  std::string why;
  if (LaunchToMenu(dataDir.string(), why) < 0.0) {
    state.SkipWithError(why.c_str());
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {
    const double seconds = LaunchToMenu(dataDir.string(), why);
    if (seconds < 0.0) {
      state.SkipWithError(why.c_str());
      break;
    }
    times.push_back(seconds);
    state.SetIterationTime(seconds);
  }
  std::filesystem::remove_all(dataDir);
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  const size_t mid = times.size() / 2;
  const double median = times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2.0;
  state.counters["median_ms"] = median * 1e3;
  state.counters["min_ms"] = times.front() * 1e3;
  state.counters["max_ms"] = times.back() * 1e3;
}
BENCHMARK(BM_StartToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kLaunches);

}  // namespace

BENCHMARK_MAIN();
