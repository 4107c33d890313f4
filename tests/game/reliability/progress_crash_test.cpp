// The player's progress against a process that dies at any moment: a child keeps earning money,
// levels and completed levels through the game's user data component and saves after each step,
// telling the parent over a pipe which step's save has returned; the parent kills it with SIGKILL
// at a random moment, reopens the store and checks that the last reported step (or the one after
// it, whose save may have landed before its report) is there in full and the file is sound.
//
// ORE_KILLS sets the number of kills (default 200); ORE_KILL_SEED repeats a run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "support/progress_services.h"
#include "support/temp_folder.h"

namespace {

constexpr int kLevels = 100;

// The progress after step n: every value a function of n, so a state that mixes two steps shows.
struct Progress {
  int money = 0;
  int gameLevel = 1;
  std::map<std::string, int> completeLevels;

  bool operator==(const Progress&) const = default;
};

// Step n completes level n % kLevels + 1 with one more star than the round before.
Progress Expected(int64_t n) {
  Progress p;
  if (n <= 0) {
    p.money = 50;  // DEFAULT_COINS
    return p;
  }
  p.money = static_cast<int>(n * 7);
  p.gameLevel = static_cast<int>(n + 1);
  for (int64_t step = std::max<int64_t>(1, n - kLevels + 1); step <= n; ++step) {
    p.completeLevels[std::to_string(step % kLevels + 1)] = static_cast<int>(step / kLevels + 1);
  }
  return p;
}

// The progress services, with the stored progress read as a step of the run.
class Game : public testing_support::ProgressServices {
 public:
  using ProgressServices::ProgressServices;

  Progress Read() const { return {UserData().MONEY(), UserData().GAME_LEVEL(), UserData().GetCompleteLevels()}; }
  // The step the stored progress is at, or -1 when it fits none.
  int64_t StepOf(const Progress& p) const {
    const int64_t n = p.money == 50 && p.gameLevel == 1 ? 0 : p.money / 7;
    return Expected(n) == p ? n : -1;
  }
};

// The child: goes on from the stored step, saving and reporting each step until it is killed.
[[noreturn]] void EarnUntilKilled(const std::string& path, int report) {
  Game game(path);
  int64_t n = game.StepOf(game.Read());
  if (n < 0) _exit(3);
  for (;;) {
    ++n;
    game.UserData().SetMONEY(static_cast<int>(n * 7));
    game.UserData().SetGAME_LEVEL(static_cast<int>(n + 1));
    game.UserData().AddCompleteLevel(static_cast<int>(n % kLevels + 1), static_cast<int>(n / kLevels + 1));
    if (!game.Settings().Save()) _exit(4);
    if (write(report, &n, sizeof n) != sizeof n) _exit(5);
  }
}

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string answer = "can not open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return answer;
}

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

TEST(ProgressAgainstCrashes, EverySaveThatReturnedSurvivesSigkill) {
  testing_support::TempFolder folder;
  const std::string path = folder.PathOf("settings.db");
  const int kills = EnvInt("ORE_KILLS", 200);
  const unsigned seed = static_cast<unsigned>(EnvInt("ORE_KILL_SEED", static_cast<int>(std::random_device{}())));
  SCOPED_TRACE("ORE_KILL_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  // The kill comes after a random number of reported saves (none: while the file is opened) and a
  // random moment into the next save.
  std::uniform_int_distribution<int> savesBefore(0, 6);
  std::uniform_int_distribution<int> micros(0, 3000);

  int64_t reported = 0;
  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // The parent holds no connection to the file here: SQLite's locks must not cross the fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      EarnUntilKilled(path, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    int64_t n = 0;
    const auto readReport = [&] {
      if (read(pipeEnds[0], &n, sizeof n) != sizeof n) return false;
      EXPECT_EQ(n, reported + 1) << "steps are saved one after another";
      reported = n;
      return true;
    };
    int saves = savesBefore(random);
    while (saves-- > 0 && readReport()) {
    }
    std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    while (readReport()) {
    }
    close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself (exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";

    // Killed before the store made its file: nothing was saved, so nothing can be lost.
    if (!std::filesystem::exists(path)) {
      ASSERT_EQ(reported, 0) << "saves returned, but the file is gone";
      continue;
    }
    ASSERT_EQ(IntegrityCheck(path), "ok");
    Game game(path);
    const Progress stored = game.Read();
    const int64_t step = game.StepOf(stored);
    ASSERT_GE(step, 0) << "the stored progress mixes steps: money " << stored.money << ", level " << stored.gameLevel;
    // A save may land and the child die before it reports it; a save that returned is never lost.
    ASSERT_TRUE(step == reported || step == reported + 1)
        << "stored step " << step << ", last save returned for step " << reported;
    reported = step;
  }
}

}  // namespace
