// The launcher's --play-level N (a developer's shortcut): the stored game level is set to N before the
// menu is reached, so the menu shows that level the way the level flow always does; once all its
// vehicles have loaded, the menu hands it to the game phase without waiting for a tap, which opens the
// HUD, puts the camera on the player and lets every vehicle steer. With --drive X,Y the joystick is held
// at that direction through the keyboard axes it reads, the same input a player's arrow keys give.
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace eng {
class AppHost;
}

namespace app {

struct PlayLevelOptions {
  int level = 0;  // > 0: the game level to play
  std::optional<eng::Vec2> drive;
};

class PlayLevel {
 public:
  enum class Stage { SettingLevel, WaitingForLevel, Playing, Failed };

  PlayLevel(eng::AppHost& host, PlayLevelOptions options);

  // The host's between-frames step: moves through the stages and holds the joystick.
  void BetweenFrames();

  Stage CurrentStage() const { return stage_; }

 private:
  eng::AppHost& host_;
  PlayLevelOptions options_;
  Stage stage_ = Stage::SettingLevel;
  const void* framework_ = nullptr;  // the procedure machine the level was set in (a restart makes a new one)
};

}  // namespace app
