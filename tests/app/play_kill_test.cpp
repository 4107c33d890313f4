// The real game killed while it plays: the built orerush binary runs headless with the autopilot on
// one data folder, is killed with SIGKILL at seeded random moments and started again on the same
// folder. Some kills come at any moment (start-up, menu, driving), some while ore is being sold and
// some on the game-over screen around the claim of the reward, the moments that write money.
//
// The child's log lines on stderr tell the phases apart: "Menu" opens the menu (and play follows),
// "Game Over, isWin:" opens the game-over screen, where claiming the reward is the only money write.
// The parent polls settings.db read-only meanwhile; a stored rise of money during play is a sale.
// After each kill the file must pass SQLite's integrity check, the stored money and game level must
// not be below the highest ever seen stored, and the money a finished level reported ("level N: ...,
// money M") must be stored once the game has had time to save it.
//
// ORE_PLAY_KILLS sets the number of kills (default 10); ORE_PLAY_KILL_SEED repeats a run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultCoins = 50;  // DEFAULT_COINS in the game's configuration
// The game saves a change within half a second of its own (virtual, 1/60 s a frame) time; on this
// machine a headless frame takes several times its length. Money shown this long ago must be stored.
constexpr double kSavedWithinSeconds = 4.0;
// A stored rise of money during play this recent means that the sale is still going on.
constexpr double kSaleWindowSeconds = 3.0;
// No round waits longer than this for its moment. A level takes about a minute of wall time on an idle
// machine, but a long one (the autopilot allows 600 s of game time) ran 14 minutes on a machine shared
// by many builds.
constexpr double kRoundPatienceSeconds = 3600.0;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

// What settings.db holds, read through a read-only connection that is closed again at once: the
// parent never keeps a connection open across the next fork.
struct Stored {
  bool opened = false;
  std::string integrity;
  std::optional<int> money;
  std::optional<int> gameLevel;
};

Stored ReadStore(const std::string& path, bool checkIntegrity) {
  Stored s;
  if (access(path.c_str(), F_OK) != 0) return s;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return s;
  }
  sqlite3_busy_timeout(db, 2000);
  s.opened = true;
  sqlite3_stmt* stmt = nullptr;
  if (checkIntegrity) {
    s.integrity = "no answer";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      s.integrity = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    stmt = nullptr;
  }
  if (sqlite3_prepare_v2(db, "SELECT name, value FROM settings WHERE name IN ('UserData.MONEY', 'UserData.GAME_LEVEL')",
                         -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      (name == "UserData.MONEY" ? s.money : s.gameLevel) = sqlite3_column_int(stmt, 1);
    }
  } else {
    s.opened = false;  // the table is not there yet: the game is still making the file
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return s;
}

// The game as a child process whose stdout and stderr come back through one pipe, line by line.
class GameProcess {
 public:
  explicit GameProcess(const std::string& dataDir) {
    int ends[2];
    if (pipe(ends) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(ends[1], STDOUT_FILENO);
      dup2(ends[1], STDERR_FILENO);
      close(ends[0]);
      close(ends[1]);
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      const std::string binary = ORE_GAME_BINARY;
      std::vector<std::string> args = {binary,  "--headless", "--autopilot", "--data-dir",
                                       dataDir, "--window",   "180x320"};
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    close(ends[1]);
    out_ = ends[0];
    if (pid_ < 0) {
      close(out_);
      out_ = -1;
    }
  }
  ~GameProcess() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool Started() const { return pid_ > 0 && out_ >= 0; }
  // Its output closed: the game ended (or its binary could not be started).
  bool Ended() const { return out_ < 0; }

  // The complete lines that arrived within `waitMs`.
  std::vector<std::string> Lines(int waitMs) {
    std::vector<std::string> lines;
    pollfd p{out_, POLLIN, 0};
    if (out_ < 0 || poll(&p, 1, waitMs) <= 0) return lines;
    char buffer[4096];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) {
      close(out_);
      out_ = -1;
      return lines;
    }
    pending_.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = pending_.find('\n')) != std::string::npos;) {
      lines.push_back(pending_.substr(0, end));
      pending_.erase(0, end + 1);
    }
    return lines;
  }

  // True when the game ran until the kill; false when it had ended by itself (its status in `why`).
  bool Kill(std::string& why) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
    why = WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status)) : "status " + std::to_string(status);
    return false;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  std::string pending_;
};

enum class Moment { Anywhere, Sale, Claim };
enum class Phase { Starting, MenuOrPlay, GameOver };
constexpr const char* kMoments[] = {"any moment", "sale", "claim"};
constexpr const char* kPhases[] = {"start-up", "menu or play", "game over"};

struct Figures {
  int kills = 0;
  int inSale = 0;
  int inClaim = 0;
  int inClaimAfterItsSave = 0;
  int savedAfterLastPoll = 0;
  int lowestMoney = -1;
  int highestMoney = -1;
  int highestLevel = 1;
};

TEST(PlayKill, StoredMoneyAndLevelNeverGoBackWhenTheGameIsKilledWhilePlaying) {
  testing_support::TempFolder folder;
  const std::string dataDir = folder.PathOf("data");
  const std::string db = dataDir + "/settings.db";
  const int kills = std::max(1, EnvInt("ORE_PLAY_KILLS", 10));
  const unsigned seed =
      static_cast<unsigned>(EnvInt("ORE_PLAY_KILL_SEED", static_cast<int>(std::random_device{}() & 0x7fffffff)));
  std::printf("play kill: ORE_PLAY_KILL_SEED=%u, %d kills\n", seed, kills);
  SCOPED_TRACE("ORE_PLAY_KILL_SEED=" + std::to_string(seed));
  std::mt19937 random(seed);
  auto uniform = [&random](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };

  Figures figures;
  int highestMoney = kDefaultCoins;  // what a fresh store reads as
  int highestLevel = 1;
  for (int round = 0; round < kills; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round + 1));
    // A short default run still meets a money write: its last kill waits for the first sale of play,
    // or for the claim's money to be stored.
    // A long run mixes the moments: most kills at any moment (they are quick), the rest aimed.
    Moment moment = Moment::Anywhere;
    if (kills < 20) {
      if (round == kills - 1) moment = Moment::Sale;
    } else if (const double pick = uniform(0.0, 1.0); pick >= 0.7) {
      moment = pick < 0.85 ? Moment::Sale : Moment::Claim;
    }
    // Start-up, the menu and the first seconds of a level; a long run reaches further into the level.
    const double anywhereAt = uniform(0.3, kills < 20 ? 6.0 : 20.0);
    // A claim kill comes at a random moment of the screen before the claim, or shortly after the
    // claim's money is stored, while its coins still fly.
    const bool claimAfterSave = uniform(0.0, 1.0) < 0.5 || kills < 20;
    const double claimDelay = claimAfterSave ? uniform(0.0, 0.8) : uniform(0.0, 5.0);
    const double saleDelay = uniform(0.0, 1.5);

    GameProcess game(dataDir);
    ASSERT_TRUE(game.Started());
    const Clock::time_point start = Clock::now();
    Phase phase = Phase::Starting;
    Clock::time_point phaseSince = start, lastPoll = start, lastSaleRise{}, claimSavedAt{};
    std::optional<Clock::time_point> killAt;
    int polledMoney = highestMoney;
    bool claimSaved = false;
    std::optional<std::pair<int, Clock::time_point>> shown;  // money a finished level reported, and when
    std::string tail;                                        // the last lines, for a failure message

    // A game that ended by itself is told by the kill below, with its exit code.
    while ((!killAt || Clock::now() < *killAt) && !game.Ended()) {
      for (const std::string& line : game.Lines(10)) {
        tail = (tail.size() > 2000 ? tail.substr(tail.size() - 2000) : tail) + line + "\n";
        if (line.size() >= 9 && line.compare(line.size() - 9, 9, "info Menu") == 0) {
          phase = Phase::MenuOrPlay;
          phaseSince = Clock::now();
        } else if (line.find("Game Over, isWin:") != std::string::npos) {
          phase = Phase::GameOver;
          phaseSince = Clock::now();
          claimSaved = false;
        } else if (const size_t at = line.find("Autopilot: level "); at != std::string::npos) {
          const size_t m = line.find(", money ", at);
          if (m != std::string::npos) shown = {{std::atoi(line.c_str() + m + 8), Clock::now()}};
        }
      }
      if (Since(lastPoll) >= 0.1) {
        lastPoll = Clock::now();
        const Stored now = ReadStore(db, false);
        if (now.opened && now.money) {
          if (*now.money > polledMoney) {
            if (phase == Phase::MenuOrPlay) lastSaleRise = lastPoll;
            if (phase == Phase::GameOver && !claimSaved) {
              claimSaved = true;
              claimSavedAt = lastPoll;
            }
          }
          ASSERT_GE(*now.money, polledMoney) << "stored money went down while the game ran";
          polledMoney = *now.money;
        }
      }
      if (shown && std::chrono::duration<double>(Clock::now() - shown->second).count() >= kSavedWithinSeconds) {
        ASSERT_GE(polledMoney, shown->first)
            << "a finished level reported money " << shown->first << " that is still not stored";
      }
      if (!killAt) {
        switch (moment) {
          case Moment::Anywhere:
            if (Since(start) >= anywhereAt) killAt = Clock::now();
            break;
          case Moment::Sale:
            if (phase == Phase::MenuOrPlay && lastSaleRise != Clock::time_point{}) {
              killAt =
                  Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(saleDelay));
            } else if (phase == Phase::GameOver) {
              moment = Moment::Claim;  // no sale this level: the claim is the money write to hit
            }
            break;
          case Moment::Claim:
            if (phase == Phase::GameOver && (!claimAfterSave || claimSaved)) {
              const Clock::time_point from = claimAfterSave ? claimSavedAt : phaseSince;
              killAt = from + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(claimDelay));
            }
            break;
        }
      }
      ASSERT_LT(Since(start), kRoundPatienceSeconds) << "the game never reached the moment to kill (aimed at "
                                                     << kMoments[static_cast<int>(moment)] << "); its last lines:\n"
                                                     << tail;
    }
    const Phase killedIn = phase;
    const bool saleGoingOn =
        phase == Phase::MenuOrPlay && lastSaleRise != Clock::time_point{} && Since(lastSaleRise) <= kSaleWindowSeconds;
    std::string why;
    ASSERT_TRUE(game.Kill(why)) << "the game ended by itself (" << why << "); its last lines:\n" << tail;
    ++figures.kills;

    const Stored after = ReadStore(db, true);
    if (!after.opened) {
      // Killed before the game made its file: nothing may have been stored before either.
      ASSERT_EQ(highestMoney, kDefaultCoins) << "settings.db is gone";
      ASSERT_EQ(highestLevel, 1) << "settings.db is gone";
      continue;
    }
    ASSERT_EQ(after.integrity, "ok");
    const int money = after.money.value_or(kDefaultCoins);
    const int level = after.gameLevel.value_or(1);
    ASSERT_GE(money, highestMoney) << "the kill lost stored money";
    ASSERT_GE(money, polledMoney) << "the kill lost stored money";
    ASSERT_GE(level, highestLevel) << "the kill lost a stored game level";
    if (shown && std::chrono::duration<double>(Clock::now() - shown->second).count() >= kSavedWithinSeconds) {
      ASSERT_GE(money, shown->first) << "a finished level reported money " << shown->first << " that was never stored";
    }
    if (money > polledMoney) ++figures.savedAfterLastPoll;
    if (saleGoingOn) ++figures.inSale;
    if (killedIn == Phase::GameOver) {
      ++figures.inClaim;
      if (claimSaved) ++figures.inClaimAfterItsSave;
    }
    std::printf("play kill %d: aimed at %s, killed in %s%s after %.1f s; stored money %d, game level %d\n", round + 1,
                kMoments[static_cast<int>(moment)], kPhases[static_cast<int>(killedIn)],
                saleGoingOn ? " during a sale" : (killedIn == Phase::GameOver && claimSaved ? " after the claim" : ""),
                Since(start), money, level);
    std::fflush(stdout);
    highestMoney = money;
    highestLevel = level;
    figures.lowestMoney = figures.lowestMoney < 0 ? money : std::min(figures.lowestMoney, money);
    figures.highestMoney = std::max(figures.highestMoney, money);
    figures.highestLevel = std::max(figures.highestLevel, level);
  }
  std::printf(
      "play kill: %d kills survived (seed %u); %d during a sale, %d on the game-over screen (%d after the claim was "
      "stored); %d stored a save after the last poll; money %d..%d, game level up to %d; integrity ok after every "
      "kill\n",
      figures.kills, seed, figures.inSale, figures.inClaim, figures.inClaimAfterItsSave, figures.savedAfterLastPoll,
      figures.lowestMoney, figures.highestMoney, figures.highestLevel);
  EXPECT_GT(figures.highestMoney, kDefaultCoins) << "no money was ever stored: the kills never met a sale or a claim";
}

}  // namespace
