// The desktop launcher's command line. The game itself reads no command line: these options only
// choose how the host starts (window or headless, where the player's data lives, which resources).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/play_level.h"

namespace app {

struct LaunchOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool noDraw = false;  // with headless: step the game without drawing a frame
  bool devResources = false;
  bool updatable = false;  // ask the update server for newer packs first
  bool engineDemo = false;
  int windowWidth = 540;
  int windowHeight = 960;
  std::string dataDir;                // empty: the default data folder
  std::string assetsDir;              // empty: the source tree's assets/ (dev resources) or the build's packs
  int frames = 0;                     // > 0: quit after this many frames (headless runs and smoke tests)
  std::string screenshot;             // with frames: write the last frame to this PNG
  PlayLevelOptions playLevel;         // --play-level N, --drive X,Y
  AutopilotOptions autopilot;         // --autopilot, --levels N
  std::optional<std::uint32_t> seed;  // --seed N; without it the run draws one and logs it
  std::string record;                 // --record FILE: the run's seed and input into FILE
  std::string replay;                 // --replay FILE: play FILE's run again
  bool quitAtMenu = false;            // quit once the menu waits for a tap (start-up benchmarks)
};

struct ParseResult {
  LaunchOptions options;
  std::string error;    // empty when the command line was understood
  std::string warning;  // an option that will have no effect; the run goes on
};

ParseResult ParseLaunchOptions(const std::vector<std::string>& args);
std::string UsageText();

// Why a run with a window can not start here, or empty when it can: without --headless a window needs
// a display (X11 or Wayland), unless SDL_VIDEODRIVER names the driver to use. `getenv` reads the
// environment.
std::string NoDisplayReason(const LaunchOptions& options, const std::function<const char*(const char*)>& getenv);

// $XDG_DATA_HOME/orerush, else $HOME/.local/share/orerush, else ./orerush-data.
std::string DefaultDataDir();

}  // namespace app
