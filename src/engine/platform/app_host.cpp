/*
 * Brings up SDL's video, the window and its GL context step by step, then drives frames through
 * one shared function until a quit request is seen. Events pass through the hooks, then the host's
 * own handling, then the input translator, and the world is stepped only after the whole batch is
 * read. The game's rect ties the parts together: it is refitted from the drawable, sizes the
 * world's screen, offsets the pointer and places the finished picture. Start must succeed before
 * any frame runs, and teardown goes ahead only for a started host.
 */
#include "engine/platform/app_host.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/sdl_input.h"
#include "engine/render/window_target.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_renderer.h"

namespace eng {
namespace {

// SDL's video, the quit signals and the rumble motor are the process's; one host may hold them.
bool gHostStarted = false;
// Frames per second while focus is lost: a frame then lasts 1 / 10 s, so the loop sleeps for most
// of 100 ms.
constexpr int kPausedFrameRate = 10;

}  // namespace

AppHost::AppHost(HostOptions options)
    : options_(std::move(options)), translator_(std::make_unique<SdlInputTranslator>()) {
  // Filled in here, so Options() also shows the title that the window gets.
  if (options_.title.empty()) options_.title = std::string(Application::ProductName());
}

// Runs before any member is destroyed, so the world and the listeners are still there for the quit
// report.
AppHost::~AppHost() { Shutdown(); }

// Each failure undoes what was begun before it and leaves both started flags false, so Start can
// be called again. A second call on a started host changes nothing and answers true.
bool AppHost::Start() {
  if (started_) return true;
  if (gHostStarted) {
    Log::Error("Host not started: another host is running");
    return false;
  }
  // The two sides are also the shape that FitAspect keeps, so neither may be zero or negative.
  if (options_.width < 1 || options_.height < 1) {
    Log::Error("Host not started: window size {}x{}", options_.width, options_.height);
    return false;
  }
  // Every label, button and number of a game is a text: with no face to draw them the game cannot
  // be played, and says so rather than showing a screen without words.
  if (UiRenderer& ui = UiRenderer::Of(world_); !ui.DefaultFont()->Ok()) {
    // Each path is followed by a comma, so the list runs straight into the "nor any font" part of
    // the message; with no faces it adds nothing.
    std::string tried;
    for (const Font::FaceFile& face : ui.DefaultFaces()) tried += face.path + ", ";
    const std::string message =
        fmt::format("{} cannot start: no font could be read ({}nor any font under '{}'), so no text would show",
                    Application::ProductName(), tried, ui.StandInFolder());
    Log::Error("Host not started: {}", message);
    std::fprintf(stderr, "%s\n", message.c_str());
    return false;
  }
  // SDL chooses its video driver when the video subsystem starts, so the variable has to be set
  // before that. The 1 replaces a value that the environment already holds.
  if (options_.headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // The host turns SIGINT/SIGTERM into quit requests itself, the same way for every video driver.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("Host not started: video can not start: {}", SDL_GetError());
    return false;
  }
  // Without gamepads the game still plays with the mouse, touch and keys.
  gamepadsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!gamepadsStarted_) Log::Warning("Gamepads not started: {}", SDL_GetError());
  // SDL reads these attributes when it creates the window and the context, so they come before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // With high DPI allowed the drawable can have more pixels than the window has points, which is
  // why sizes for drawing are asked of the drawable and not taken from the options.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.headless) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, flags);
  if (!window_) {
    Log::Error("Host not started: no window: {}", SDL_GetError());
    if (gamepadsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Log::Error("Host not started: no OpenGL ES 3.0 context: {}", SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (gamepadsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // A headless run has no display to wait for, so the swap does not block and Run keeps the rate
  // itself.
  SDL_GL_SetSwapInterval(options_.vsync && !options_.headless ? 1 : 0);
  // Read back because a driver may refuse the interval; Run then falls back to sleeping between
  // frames.
  vsyncWorks_ = options_.vsync && !options_.headless && SDL_GL_GetSwapInterval() == 1;

  // From here on nothing can fail, so the flags are set and Shutdown becomes responsible for all
  // that follows.
  gHostStarted = true;
  started_ = true;
  quitReported_ = false;
  focusPaused_ = false;
  // The request belongs to the process, so one left by an earlier host would end this one at its
  // first frame.
  Application::ClearQuitRequest();
  Application::InstallQuitSignals();
  Device::OpenHaptics();
  if (options_.device.vibrate || options_.device.openUrl) deviceStandIn_.emplace(options_.device);
  audio_.Open();

  // When the display does not tell its density, the screen keeps the value it has.
  float dpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) == 0 && dpi > 0) {
    world_.GetScreen().SetDpi(dpi);
  }
  // Gives the screen its real size now, so that a scene built between Start and the first frame
  // can be laid out for it.
  UpdateScreen();
  Log::Info("{} {}: {}x{} window, {}x{} pixels, {}", Application::ProductName(), Application::Version(), options_.width,
            options_.height, world_.GetScreen().Width(), world_.GetScreen().Height(), GlVersionText());
  return true;
}

void AppHost::Shutdown() {
  if (!started_) return;
  // First of all, while the world, the audio and the window are still whole for the listeners.
  ReportQuitOnce();
  // Another context may have been made current since the last frame, and what the nodes free must
  // go to this one. The count is read again on each turn, so a root added during the teardown is
  // destroyed too.
  SDL_GL_MakeCurrent(window_, context_);
  while (world_.RootCount() > 0) world_.DestroyImmediate(world_.Root(world_.RootCount() - 1));
  // These go while the context still exists, as it is deleted further down.
  letterbox_.Release();
  pacer_.Release();
  audio_.Close();
  deviceStandIn_.reset();
  // Pads are closed before their subsystem is quit below.
  CloseGamepads();
  Device::CloseHaptics();
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
  if (gamepadsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  gamepadsStarted_ = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  Application::RestoreQuitSignals();
  screenshots_.clear();
  started_ = false;
  gHostStarted = false;
}

// The delta is the time between two readings of the clock taken after the sleep, so it covers the
// frame, the callback and the wait. The first frame gets 0, as nothing has been measured yet.
int AppHost::Run(const std::function<void()>& betweenFrames) {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  float delta = 0.0f;
  while (Frame(delta)) {
    if (betweenFrames) betweenFrames();
    // A window out of focus shows a still world: a few frames a second keep it drawn.
    const int rate = focusPaused_ ? kPausedFrameRate : options_.targetFrameRate;
    // With working vsync the swap sets the pace, except during a focus pause, which is slower than
    // the display. A rate of 0 skips the sleep.
    if ((focusPaused_ || !vsyncWorks_) && rate > 0) {
      const double frame = 1.0 / rate;
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / static_cast<double>(frequency);
      // Cut to whole milliseconds: at 60 frames a second with 5 ms spent, 11.67 ms are left and
      // the delay is 11.
      if (spent < frame) SDL_Delay(static_cast<Uint32>((frame - spent) * 1000.0));
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    delta = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
    last = now;
  }
  return 0;
}

// Never sleeps or reads the clock, so the frames run as fast as they can. The callback follows
// only frames that ran.
int AppHost::RunFrames(int frames, float deltaSeconds, const std::function<void()>& betweenFrames) {
  int ran = 0;
  while (ran < frames && Frame(deltaSeconds)) {
    ++ran;
    if (betweenFrames) betweenFrames();
  }
  return ran;
}

bool AppHost::Frame(float deltaSeconds) {
  if (!started_) {
    Log::Error("Frame not run: the host is not started");
    return false;
  }
  // Once Quit is reported every further call stops here, even if the request itself is cleared.
  if (quitReported_) return false;
  // The input's new frame is opened before the events, so what they bring belongs to the step
  // below.
  world_.GetInput().BeginFrame();
  PumpEvents();
  // Checked after the events, so a window closed in this batch ends the loop without another step.
  if (Application::QuitRequested()) {
    ReportQuitOnce();
    return false;
  }
  UpdateScreen();
  world_.SetDrawing(options_.draw);
  // Nothing would be in the back buffer to save, so waiting screenshots are answered with a
  // failure instead of being left waiting.
  if (!options_.draw) {
    world_.Step(focusPaused_ ? 0.0f : deltaSeconds);
    FailScreenshots();
    return true;
  }
  ClearWindow();
  world_.Step(focusPaused_ ? 0.0f : deltaSeconds);
  // The screenshot is the game's frame alone, taken before the bars go round it.
  TakeScreenshots();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // With bars, the picture just drawn is set into the game's rect; when the rect is the whole
  // drawable this pass is skipped.
  if (!FillsDrawable(gameRect_, {w, h})) letterbox_.Present(gameRect_, {w, h}, Color::Black());
  SDL_GL_SwapWindow(window_);
  pacer_.AfterPresent();
  return true;
}

void AppHost::RequestQuit() { Application::Quit(); }

void AppHost::RequestScreenshot(std::string path, std::function<void(bool)> done) {
  screenshots_.push_back({std::move(path), std::move(done)});
}

// The hooks are copied for each event, so a hook may add or remove hooks: one added now first sees
// the next event.
void AppHost::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    const auto hooks = eventHooks_;
    for (const auto& [token, hook] : hooks) hook(e);
    HandleEvent(e);
  }
}

void AppHost::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    // The system's own termination notice ends the game the same way as a closed window.
    case SDL_APP_TERMINATING:
      Application::Quit();
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      Report(AppEvent::EnterBackground);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      Report(AppEvent::EnterForeground);
      return;
    case SDL_CONTROLLERDEVICEADDED:
      // SDL gives a device index in the added event but an instance id in the removed one, hence
      // the different parameters of the two functions.
      OpenGamepad(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseGamepad(e.cdevice.which);
      break;  // the translator lets go of what it was steering
    case SDL_WINDOWEVENT:
      // Input after a resize in the same batch of events already maps to the new size.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreen();
      break;
    default:
      break;
  }
  // Built anew for each event because a resize earlier in the batch may have moved the game's
  // rect.
  ViewSize view;
  SDL_GetWindowSize(window_, &view.window.x, &view.window.y);
  SDL_GL_GetDrawableSize(window_, &view.drawable.x, &view.drawable.y);
  view.gameOrigin = {gameRect_.x, gameRect_.y};
  view.gameSize = {gameRect_.width, gameRect_.height};
  translator_->Handle(e, world_.GetInput(), view);
  // After the translator: it lets go of keys and the pointer before the world is held.
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocusPaused(true);
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocusPaused(false);
}

void AppHost::UpdateScreen() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // A window without an area keeps the last good rect and screen size, so the world never sees an
  // empty screen from here.
  if (w <= 0 || h <= 0) return;
  gameRect_ = FitAspect({w, h}, {options_.width, options_.height});
  world_.GetScreen().SetSize(gameRect_.width, gameRect_.height);
}

// Listeners hear only of changes; a repeated focus event is dropped. The flag is set before the
// report, so a listener that asks FocusPaused() gets the new state.
void AppHost::SetFocusPaused(bool paused) {
  if (focusPaused_ == paused) return;
  focusPaused_ = paused;
  if (paused) {
    Log::Info("Window out of focus: paused");
  } else {
    Log::Info("Window in focus: resumed");
  }
  Report(paused ? AppEvent::FocusLost : AppEvent::FocusGained);
}

void AppHost::OpenGamepad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // The index can shift as devices come and go, so the list is kept by instance id. That id also
  // catches a pad announced twice, which would otherwise be opened twice and closed once.
  const int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (std::any_of(gamepads_.begin(), gamepads_.end(), [id](const auto& p) { return p.first == id; })) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Warning("Gamepad not opened: {}", SDL_GetError());
    return;
  }
  gamepads_.emplace_back(id, pad);
  const char* name = SDL_GameControllerName(pad);
  Log::Info("Gamepad connected: {}", name ? name : "unnamed");
}

void AppHost::CloseGamepad(int instanceId) {
  auto it =
      std::find_if(gamepads_.begin(), gamepads_.end(), [instanceId](const auto& p) { return p.first == instanceId; });
  // Removal may name a device that was never opened here, such as a joystick that is no game
  // controller.
  if (it == gamepads_.end()) return;
  SDL_GameControllerClose(it->second);
  gamepads_.erase(it);
  Log::Info("Gamepad disconnected");
}

void AppHost::CloseGamepads() {
  for (const auto& [id, pad] : gamepads_) SDL_GameControllerClose(pad);
  gamepads_.clear();
}

void AppHost::ClearWindow() {
  const Screen& screen = world_.GetScreen();
  eng::ClearWindow(screen.Width(), screen.Height(), options_.clearColor);
}

void AppHost::TakeScreenshots() {
  if (screenshots_.empty()) return;
  std::vector<Screenshot> pending;
  // The list is emptied before the callbacks run, so one that asks for another screenshot queues
  // it for a later frame instead of changing the list being walked.
  pending.swap(screenshots_);
  const Screen& screen = world_.GetScreen();
  for (auto& shot : pending) {
    const bool ok = SaveBackBufferPng(shot.path, screen.Width(), screen.Height());
    if (ok) Log::Info("Screenshot written to '{}'", shot.path);
    if (shot.done) shot.done(ok);
  }
}

void AppHost::FailScreenshots() {
  if (screenshots_.empty()) return;
  std::vector<Screenshot> pending;
  pending.swap(screenshots_);
  for (auto& shot : pending) {
    Log::Error("Screenshot '{}' not written: the host does not draw", shot.path);
    if (shot.done) shot.done(false);
  }
}

int AppHost::AddListener(Listener listener) {
  // Listeners and event hooks draw from the same counter, so a token names one entry across both
  // lists. Removing an unknown token does nothing.
  const int token = nextToken_++;
  listeners_.emplace_back(token, std::move(listener));
  return token;
}

void AppHost::RemoveListener(int token) {
  std::erase_if(listeners_, [token](const auto& l) { return l.first == token; });
}

int AppHost::AddEventHook(EventHook hook) {
  const int token = nextToken_++;
  eventHooks_.emplace_back(token, std::move(hook));
  return token;
}

void AppHost::RemoveEventHook(int token) {
  std::erase_if(eventHooks_, [token](const auto& h) { return h.first == token; });
}

void AppHost::Report(AppEvent event) {
  // A copy: a listener may remove itself or others.
  const auto listeners = listeners_;
  for (const auto& [token, listener] : listeners) listener(event);
}

void AppHost::ReportQuitOnce() {
  if (quitReported_) return;
  // Set before the listeners are called, so one that leads back here, for instance through
  // Shutdown, does not cause a second report.
  quitReported_ = true;
  Report(AppEvent::Quit);
}

}  // namespace eng
