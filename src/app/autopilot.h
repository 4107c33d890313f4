// The launcher's --autopilot: plays the game through the input a person gives, so a run exercises the
// whole level flow. It taps the open map to start a level, plays it as the strong PlayerBot does
// (drags on the on-screen stick and taps on the HUD's upgrade button: BotSkill::Strong), taps the
// game-over form's claim button (or the tips view's button when a phase reports a problem) and goes
// on to the next level. Taps are mouse clicks handed to the host's event queue, read like the player's.
//
// After each level it prints "level N: won|lost in T s, money M" (T in game seconds). With `levels`
// > 0 it quits after that many; a level that can not be started or finished in time ends the run.
// With `soakReport` it adds "soak N: rss_kb R, heap_kb H, pooled E, forms F, frame_ms T" (resident
// memory, heap in use, pooled entities of every group and open UI forms once back at the menu; the
// mean wall-clock time of the level's frames), so a long run shows whether anything grows from level
// to level.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "app/bots/player_bot.h"
#include "engine/core/math.h"

namespace eng {
class AppHost;
class Node;
}  // namespace eng

namespace app {

// The VmRSS figure of a /proc/<pid>/status text in kB, or -1 when it has none.
long ResidentKbOf(std::string_view procStatus);

struct AutopilotOptions {
  bool enabled = false;
  int levels = 0;  // > 0: quit after this many levels
  bool soakReport = false;
  // Frames a game second on the headless virtual clock. Fewer frames draw less for the same play (the
  // physics keeps its fixed step), so a long unattended run goes faster.
  int frameRate = 60;
};

class Autopilot {
 public:
  // Unscaled seconds the menu may take to offer its tap, and a level to end, before the run is given up.
  static constexpr float kMenuPatience = 60.0f;
  static constexpr float kLevelPatience = 600.0f;

  Autopilot(eng::AppHost& host, AutopilotOptions options, std::FILE* out = stdout);

  // The host's between-frames step.
  void BetweenFrames();

  int LevelsPlayed() const { return levelsPlayed_; }
  // True once the asked-for levels are done; false while running or when the run was given up.
  bool Completed() const { return completed_; }
  bool GaveUp() const { return gaveUp_; }
  const std::string& LastLine() const { return lastLine_; }

 private:
  enum class Phase { Menu, Playing, GameOver };

  void AtMenu(float realDt);
  void Playing(float dt, float realDt);
  void AtGameOver(float realDt);
  // The level's bot lets go of the screen and goes.
  void LetGo();
  bool TapTipsButton();
  bool TapTaggedButton(eng::Node& root, const std::string& tag);
  bool TapNode(eng::Node& node);
  void Click(const eng::Vec2& screen);
  void FinishLevel();
  void ReportSoak();
  void GiveUp(const std::string& why);

  eng::AppHost& host_;
  AutopilotOptions options_;
  std::FILE* out_;
  Phase phase_ = Phase::Menu;
  const void* framework_ = nullptr;  // the procedure machine of the run seen last (a restart makes a new one)
  bool clickHeld_ = false;
  eng::Vec2 clickAt_{0.0f};       // screen point of the held click
  float waited_ = 0.0f;           // game seconds in the current phase without progress
  float levelTime_ = 0.0f;        // game seconds of the level being played
  float tapCooldown_ = 0.0f;      // real seconds before the next tap of a button
  std::optional<PlayerBot> bot_;  // while a level is played
  int playedLevel_ = 0;           // the game level being played
  bool lastWin_ = false;
  std::chrono::steady_clock::time_point lastFrame_{};
  double playingWallSeconds_ = 0.0;  // wall clock of the current level's frames
  long playingFrames_ = 0;
  int levelsPlayed_ = 0;
  bool completed_ = false;
  bool gaveUp_ = false;
  std::string lastLine_;
};

}  // namespace app
