// What one play of a level came to, as the screen and the game's state show it: how it ended and
// why, the shots, the ore and where it went, the money (and what the shop took), the upgrades and
// the time. PlayWatcher
// fills it frame by frame from what it can read of the level (vehicles, their cargo and upgrade
// level, the sell pads, the fragments); it takes nothing from the bot's own intentions.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {
class LevelEntity;
}

namespace app {

struct PlayRecord {
  enum class Outcome { NotStarted, Won, Lost, TimeOut };
  Outcome outcome = Outcome::NotStarted;
  std::string reason;     // why it ended, in a few words
  int killerLevel = -1;   // upgrade level of the rival whose fire ended a lost play (-1: none)
  int killerCargo = -1;   // that rival's cargo then
  int shotsFired = 0;     // volleys of the player's gun
  int shotsLanded = 0;    // volleys that knocked ore off a rival (or finished it)
  int hitsTaken = 0;      // hits that knocked ore off the player's stack
  int oreGround = 0;      // fragments the player's drum freed from stones
  int oreSold = 0;        // fragments sold on the pad
  int oreLostToHits = 0;  // fragments knocked off the player's stack
  int orePickedUp = 0;    // fragments collected into the carriage
  int oreSpent = 0;       // fragments paid for upgrades
  int startCargo = 0;
  int startUpgradeLevel = 0;
  int upgrades = 0;        // upgrade levels bought
  int startMoney = 0;      // on the menu, before the shop
  int moneyEarned = 0;     // sales and the result screen's reward
  int moneySpent = 0;      // paid in the shop on the way to the level
  float idleSeconds = 0;   // game seconds the vehicle stood still
  float gameSeconds = 0;   // game seconds of play
  double wallSeconds = 0;  // wall clock of the play
  double loadWallSeconds = 0;

  bool Won() const { return outcome == Outcome::Won; }
  static const char* OutcomeName(Outcome outcome);
  std::string Describe() const;
};

class PlayWatcher {
 public:
  explicit PlayWatcher(PlayRecord& record) : record_(record) {}

  // After each frame of play; `dt` is the frame's game time.
  void Observe(game::LevelEntity& level, float dt);
  // The player's vehicle is gone: the last stack and shooter make the loss's record.
  void PlayerDestroyed();

 private:
  struct Rival {
    int hp = 0;
    int level = 0;
    float lastFire = 0.0f;
    bool alive = true;
  };
  void Landed();
  void WatchRivals(game::LevelEntity& level, int meId);
  void WatchFragments(game::LevelEntity& level, const eng::Vec3& here, int meId);

  PlayRecord& record_;
  bool started_ = false;
  std::vector<int> stack_;
  int upgradeLevel_ = 0;
  float lastFire_ = 0.0f;
  std::vector<float> sellTimes_;
  std::map<int, Rival> rivals_;
  std::set<int> waiting_;  // fragments still held in broken stones
  eng::Vec3 position_{0.0f};
  int shooterLevel_ = -1;  // the rival that fired at the player last, as it was then
  int shooterCargo_ = -1;
  bool destroyed_ = false;
};

}  // namespace app
