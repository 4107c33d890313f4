// Runs the host on its real clock, or for a fixed number of frames of 1/60 s with the last one saved
// as PNG: the launcher's --frames and --screenshot, for the game and the engine demo alike.
#pragma once

#include <functional>
#include <string>

namespace eng {
class AppHost;
}

namespace app {

// frames <= 0: until quit; otherwise `frames` frames, then a quit. Answers the process exit code (1 when
// the screenshot was not written).
int RunHost(eng::AppHost& host, int frames, const std::string& screenshot,
            const std::function<void()>& betweenFrames = {});

}  // namespace app
