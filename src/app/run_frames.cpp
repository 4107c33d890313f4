#include "app/run_frames.h"

#include "engine/platform/app_host.h"

namespace app {

int RunHost(eng::AppHost& host, int frames, const std::string& screenshot, const std::function<void()>& betweenFrames) {
  constexpr float kFrame = 1.0f / 60.0f;
  if (frames <= 0) return host.Run(betweenFrames);
  bool saved = true;
  if (screenshot.empty()) {
    host.RunFrames(frames, kFrame, betweenFrames);
  } else {
    // Asked for on the last frame, so the picture shows the scene after it has run.
    host.RunFrames(frames - 1, kFrame, betweenFrames);
    saved = false;
    host.RequestScreenshot(screenshot, [&saved](bool ok) { saved = ok; });
    host.RunFrames(1, kFrame, betweenFrames);
  }
  // The run ends as a quit does, while the game still runs: it hears of the quit and stores what a
  // quit stores (the exit time).
  host.RequestQuit();
  host.RunFrames(1, kFrame, betweenFrames);
  return saved ? 0 : 1;
}

}  // namespace app
