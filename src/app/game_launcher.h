// Runs the game on a started host: project settings, the component types, the start scene, and the
// framework's shutdown requests (a restart rebuilds everything from the start scene in this process).
#pragma once

#include <memory>
#include <string>

namespace eng {
class AppHost;
}

namespace app {

struct GameLaunch {
  std::string dataDir;
  std::string assetsRoot;  // the assets folder (dev resources)
  int frames = 0;          // > 0: quit after this many frames of 1/60 s
  std::string screenshot;  // with frames: the last frame as PNG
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

 private:
  struct Impl;
  bool BuildStartScene();
  void TearDown();

  eng::AppHost& host_;
  GameLaunch launch_;
  std::unique_ptr<Impl> impl_;
  int restarts_ = 0;
};

}  // namespace app
