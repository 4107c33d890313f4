// Runs the game on a started host: project settings, the component types, the start scene, and the
// framework's shutdown requests (a restart rebuilds everything from the start scene in this process).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/autopilot.h"
#include "app/play_level.h"
#include "app/replay_file.h"
#include "framework/base/framework_context.h"

namespace eng {
class AppHost;
}

namespace app {

struct GameLaunch {
  std::string dataDir;
  fw::ResourceMode mode = fw::ResourceMode::Package;
  std::string assetsRoot;  // the assets folder (dev resources) or the packs' folder
  int frames = 0;          // > 0: quit after this many frames of 1/60 s
  std::string screenshot;  // with frames: the last frame as PNG
  PlayLevelOptions playLevel{};
  AutopilotOptions autopilot{};
  // Run frames of 1/autopilot.frameRate s as fast as they go (headless), not on the real clock.
  bool virtualClock = false;
  // Why the data folder can not keep the player's data (app::PrepareDataFolder), or empty. The game
  // still runs, on default settings, and the tips view says so once the menu is reached; it says the
  // same when the folder passed the check but the settings store could not be opened for writing.
  std::string dataDirProblem{};
  // Print "menu interactive" and quit as soon as the menu, its level shown, waits for a tap.
  bool quitAtMenu = false;
  // The run's random seed (eng::Random); without one it is drawn and logged, so the run can be repeated.
  std::optional<std::uint32_t> seed{};
  // Write the run's input to this file (app/replay_file.h); a headless run without frames or the
  // autopilot then ends when its first level play does.
  std::string record{};
  // Play this recorded run: its input is fed frame by frame and the run ends with its last frame.
  std::optional<Replay> replay{};
};

class GameLauncher {
 public:
  GameLauncher(eng::AppHost& host, GameLaunch launch);
  ~GameLauncher();
  GameLauncher(const GameLauncher&) = delete;
  GameLauncher& operator=(const GameLauncher&) = delete;

  // False (logged) when the project settings or the start scene can not be read.
  bool Start();
  // Runs until quit (or `frames`); answers the process exit code.
  int Run();
  // Carries out a pending framework shutdown request; the host's between-frames step.
  void BetweenFrames();
  int Restarts() const { return restarts_; }
  // The run's end state (PlayEnd): the last level play's result, time, money and ore.
  std::string EndState() const;
  // The autopilot of --autopilot; null without it.
  const Autopilot* GetAutopilot() const;

 private:
  struct Impl;
  // A start-up file by its path under the assets ("Scene/Start.scene"), from the folder or the packs.
  bool ReadStartupFile(const std::string& relative, std::string& text);
  bool BuildStartScene();
  void TearDown();
  // Takes the resource mode and assets root of the framework's context, which the game may have
  // changed for its restart.
  void FollowContext();
  // The data folder's problem (or an unreadable settings store) in the tips view, once, when the menu
  // is first reached.
  void TellDataFolderProblem();

  eng::AppHost& host_;
  GameLaunch launch_;
  std::unique_ptr<Impl> impl_;
  int restarts_ = 0;
  bool dataDirProblemShown_ = false;
};

}  // namespace app
