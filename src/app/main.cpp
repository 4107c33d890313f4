// The desktop launcher: reads the command line, prepares the data folder and runs the host.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/data_folder.h"
#include "app/engine_demo.h"
#include "app/game_launcher.h"
#include "app/launch_options.h"
#include "app/log_rotation.h"
#include "app/replay_file.h"
#include "app/run_frames.h"
#include "app/simulator/simulator.h"
#include "build_settings.h"
#include "engine/core/log.h"
#include "engine/platform/app_host.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The simulator (and each of its worker plays) is its own command line.
  if (app::IsSimulatorCommand(args)) return app::SimulatorMain(args);
  const app::ParseResult parsed = app::ParseLaunchOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "orerush: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
    return 2;
  }
  const app::LaunchOptions& o = parsed.options;
  if (!parsed.warning.empty()) std::fprintf(stderr, "orerush: warning: %s\n", parsed.warning.c_str());
  if (o.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("%s %s\n", build_settings::kProductName, build_settings::kVersion);
    return 0;
  }

  std::optional<app::Replay> replay;
  if (!o.replay.empty()) {
    app::ReplayReadResult read = app::ReadReplay(o.replay, build_settings::kVersion);
    if (read.otherVersion) {
      std::fprintf(stderr, "orerush: the replay '%s' is not played: it was %s.\n", o.replay.c_str(),
                   read.error.c_str());
      return 1;
    }
    if (!read.replay) {
      std::fprintf(stderr, "orerush: the replay '%s' can not be played: %s.\n", o.replay.c_str(), read.error.c_str());
      return 1;
    }
    replay = std::move(read.replay);
  }

  const std::string dataDir = o.dataDir.empty() ? app::DefaultDataDir() : o.dataDir;
  // A folder that can not keep the player's data is no reason to refuse the game: it runs on default
  // settings and says that its progress is not saved.
  const std::string dataDirProblem = app::PrepareDataFolder(dataDir);
  if (!dataDirProblem.empty()) {
    std::fprintf(stderr, "orerush: the data folder '%s' %s; progress and settings are not saved this run.\n",
                 dataDir.c_str(), dataDirProblem.c_str());
  }
  if (const std::string reason = app::NoDisplayReason(o, [](const char* name) { return std::getenv(name); });
      !reason.empty()) {
    std::fprintf(stderr, "orerush: %s\n", reason.c_str());
    return 1;
  }
  const std::string logPath = dataDir + "/orerush.log";
  if (dataDirProblem.empty()) {
    std::string logError;
    if (!app::KeepPreviousLog(logPath, logError)) {
      std::fprintf(stderr, "orerush: warning: the previous log '%s' is not kept: %s\n", logPath.c_str(),
                   logError.c_str());
    }
    eng::Log::OpenFile(logPath);
  } else {
    eng::Log::Error("The data folder '{}' {}; progress and settings are not saved this run.", dataDir, dataDirProblem);
  }

  eng::HostOptions hostOptions;
  // Recorded pointer positions belong to the recording's screen.
  hostOptions.width = replay ? replay->header.windowWidth : o.windowWidth;
  hostOptions.height = replay ? replay->header.windowHeight : o.windowHeight;
  hostOptions.headless = o.headless;
  hostOptions.draw = !o.noDraw;
  // The autopilot's headless run keeps no pace: its frames are of 1/frame-rate s whatever they take.
  // So do recorded and replayed runs.
  const bool fixedFrames = o.autopilot.enabled || !o.record.empty() || replay;
  if (o.headless && fixedFrames) hostOptions.targetFrameRate = 0;
  eng::AppHost host(hostOptions);
  if (!host.Start()) return 1;

  int code = 0;
  if (o.engineDemo) {
    app::BuildEngineDemo(host.GetWorld());
    code = app::RunHost(host, o.frames, o.screenshot);
  } else {
    app::GameLaunch launch;
    launch.dataDir = dataDir;
    launch.mode = o.devResources ? fw::ResourceMode::DevResources
                  : o.updatable  ? fw::ResourceMode::Updatable
                                 : fw::ResourceMode::Package;
    if (!o.assetsDir.empty()) {
      launch.assetsRoot = o.assetsDir;
    } else {
      launch.assetsRoot =
          o.devResources ? std::string(build_settings::kSourceDir) + "/assets" : build_settings::kPacksDir;
    }
    launch.frames = o.frames;
    launch.screenshot = o.screenshot;
    launch.playLevel = o.playLevel;
    launch.autopilot = o.autopilot;
    launch.virtualClock = o.headless && fixedFrames;
    launch.seed = o.seed;
    launch.record = o.record;
    if (replay) {
      launch.playLevel = {replay->header.playLevel, std::nullopt};
      launch.seed = replay->header.seed;
      launch.autopilot.frameRate = replay->header.frameRate;
      launch.replay = std::move(replay);
    }
    launch.dataDirProblem = dataDirProblem;
    launch.quitAtMenu = o.quitAtMenu;
    app::GameLauncher game(host, launch);
    if (game.Start()) {
      code = game.Run();
    } else {
      // Without the start scene there is no view to show the failure in.
      std::fprintf(stderr, "orerush: the game can not start: its start-up files in '%s' can not be read (see above).\n",
                   launch.assetsRoot.c_str());
      code = 1;
    }
  }
  host.Shutdown();
  eng::Log::CloseFile();
  return code;
}
