// The launcher's --play-level N (a developer's shortcut): the game starts as usual and, once the
// menu procedure runs, level N is shown behind it the way the level flow shows it (the LevelTable
// row's EnvPfbName with the LevelEntity logic in the Level group, the row as "LevelData"); when all
// its vehicles have loaded, play starts, so the camera follows the player and every vehicle steers.
// With --drive X,Y the joystick is held at that direction through the keyboard axes it reads, the
// same input a player's arrow keys give.
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace eng {
class AppHost;
}

namespace app {

struct PlayLevelOptions {
  int level = 0;  // > 0: the LevelTable row to show
  std::optional<eng::Vec2> drive;
};

class PlayLevel {
 public:
  enum class Stage { WaitingForMenu, Loading, Playing, Failed };

  PlayLevel(eng::AppHost& host, PlayLevelOptions options);

  // The host's between-frames step: moves through the stages and holds the joystick.
  void BetweenFrames();

  Stage CurrentStage() const { return stage_; }
  int LevelEntityId() const { return levelEntityId_; }

 private:
  bool ShowLevel();

  eng::AppHost& host_;
  PlayLevelOptions options_;
  Stage stage_ = Stage::WaitingForMenu;
  int levelEntityId_ = 0;
  const void* entityManager_ = nullptr;  // the framework the level was shown in (a restart makes a new one)
};

}  // namespace app
