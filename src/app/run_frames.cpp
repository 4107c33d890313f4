#include "app/run_frames.h"

#include "engine/platform/app_host.h"

namespace app {

int RunHost(eng::AppHost& host, int frames, const std::string& screenshot, const std::function<void()>& betweenFrames) {
  constexpr float kFrame = 1.0f / 60.0f;
  if (frames <= 0) return host.Run(betweenFrames);
  if (screenshot.empty()) {
    host.RunFrames(frames, kFrame, betweenFrames);
    return 0;
  }
  // Asked for on the last frame, so the picture shows the scene after it has run.
  host.RunFrames(frames - 1, kFrame, betweenFrames);
  bool saved = false;
  host.RequestScreenshot(screenshot, [&saved](bool ok) { saved = ok; });
  host.RunFrames(1, kFrame, betweenFrames);
  return saved ? 0 : 1;
}

}  // namespace app
