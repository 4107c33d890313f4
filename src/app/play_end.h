// How the run's level plays went, watched from between frames through the level flow: the last play
// that ended (or the one in play), its level, result, game seconds, the stored money and the player's
// ore. Record and replay runs print it at their end, so two runs can be compared line for line.
#pragma once

#include <string>

namespace app {

class PlayEnd {
 public:
  void BetweenFrames();
  // Level plays that reached their result since the run started.
  int Ended() const { return ended_; }
  // "level 1 won in 15.240 s, money 120, ore 34"; "... playing for ..." while a play goes on.
  std::string Describe() const;

 private:
  enum class Stage { Before, Playing, Over };
  Stage stage_ = Stage::Before;
  const void* framework_ = nullptr;
  int level_ = 0;
  bool won_ = false;
  double started_ = 0.0;  // game time the play began
  double seconds_ = 0.0;
  int money_ = 0;
  int ore_ = 0;
  int ended_ = 0;
};

}  // namespace app
