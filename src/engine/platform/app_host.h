// The application host: owns the world, the window with its OpenGL ES 3.0 context, and the audio, and
// runs the main loop. Each frame it polls SDL's events into the world's input, sets the screen to the
// drawable size, clears the window, steps the world (the renderer draws in its Render hooks), swaps
// and waits until the frame before is drawn (FramePacer: at most one frame in flight). The game keeps
// the shape of the window it started in: a resized window shows it scaled, with bars where the shapes
// differ (the screen is the game's rect, not the window). While the window is out of focus the world
// is stepped with no time (FocusLost / FocusGained tell the listeners). With drawing off
// (HostOptions::draw) a frame is only the events and the world's step. Gamepads are opened as they
// are plugged in and closed as they go. Run() uses the real clock; RunFrames() a virtual one with an
// exact delta, for tests and headless runs. A quit request (window close, SIGINT/SIGTERM,
// Application::Quit()) ends the loop at the next frame boundary; Quit is reported to the listeners
// exactly once, before anything is torn down: when the loop sees the request, or at Shutdown().
//
//   AppHost host({.headless = true});
//   if (!host.Start()) return 1;
//   BuildDemoScene(host.GetWorld());
//   host.RequestScreenshot("demo.png");
//   host.RunFrames(60, 1.0f / 60.0f);
//
// One host may be started at a time.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/platform/app_event.h"
#include "engine/platform/device.h"
#include "engine/platform/host_options.h"
#include "engine/platform/letterbox.h"
#include "engine/platform/sdl_fwd.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/letterbox_blit.h"

namespace eng {

class SdlInputTranslator;

class AppHost {
 public:
  explicit AppHost(HostOptions options = {});
  ~AppHost();
  AppHost(const AppHost&) = delete;
  AppHost& operator=(const AppHost&) = delete;

  // Opens the window, its GL context (made current), the audio and the rumble motor. False, logged,
  // when there is no window or context, or when the world's default font has no face (also said on
  // stderr); audio that does not open only leaves the game silent.
  bool Start();
  bool IsStarted() const { return started_; }
  // Reports Quit if the loop has not, then destroys the world's nodes (the context still current),
  // closes the audio, the context and the window. Also run by the destructor.
  void Shutdown();

  World& GetWorld() { return world_; }
  AudioSystem& GetAudio() { return audio_; }
  const HostOptions& Options() const { return options_; }

  // Until a quit request; answers the process exit code. `betweenFrames` runs after every frame, when
  // nothing of the world is running (a launcher tears down or rebuilds scenes there).
  int Run(const std::function<void()>& betweenFrames = {});
  // Up to `frames` frames of exactly `deltaSeconds`; answers how many ran (fewer when a quit came).
  int RunFrames(int frames, float deltaSeconds, const std::function<void()>& betweenFrames = {});
  // One frame; false (and nothing stepped) once a quit request has been seen.
  bool Frame(float deltaSeconds);

  void RequestQuit();
  // Written after the next frame is drawn; `done` learns whether it worked.
  void RequestScreenshot(std::string path, std::function<void(bool)> done = {});

  // A listener must outlive the host (Shutdown in the destructor still reports Quit) or be removed.
  using Listener = std::function<void(AppEvent)>;
  int AddListener(Listener listener);
  void RemoveListener(int token);
  // Sees every SDL event before the host handles it (an on-screen debugger needs them raw).
  using EventHook = std::function<void(const SDL_Event&)>;
  int AddEventHook(EventHook hook);
  void RemoveEventHook(int token);

  SDL_Window* Window() const { return window_; }
  // Where in the window's drawable the game draws, in pixels from its lower-left.
  const PixelRect& GameRect() const { return gameRect_; }
  // The window is out of focus and the world stands still.
  bool FocusPaused() const { return focusPaused_; }
  int GamepadCount() const { return static_cast<int>(gamepads_.size()); }

 private:
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);
  void UpdateScreen();
  void ClearWindow();
  void TakeScreenshots();
  void FailScreenshots();
  void Report(AppEvent event);
  void ReportQuitOnce();
  void SetFocusPaused(bool paused);
  void OpenGamepad(int deviceIndex);
  void CloseGamepad(int instanceId);
  void CloseGamepads();

  HostOptions options_;
  World world_;
  AudioSystem audio_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool started_ = false;
  bool vsyncWorks_ = false;  // else Run() paces the frames itself
  bool quitReported_ = false;
  bool focusPaused_ = false;
  bool gamepadsStarted_ = false;
  PixelRect gameRect_;
  LetterboxBlit letterbox_;
  FramePacer pacer_;
  std::vector<std::pair<int, SDL_GameController*>> gamepads_;  // by joystick instance id
  std::unique_ptr<SdlInputTranslator> translator_;
  std::optional<Device::StandIn> deviceStandIn_;  // the options' device stand-ins while started
  struct Screenshot {
    std::string path;
    std::function<void(bool)> done;
  };
  std::vector<Screenshot> screenshots_;
  std::vector<std::pair<int, Listener>> listeners_;
  std::vector<std::pair<int, EventHook>> eventHooks_;
  int nextToken_ = 1;
};

}  // namespace eng
