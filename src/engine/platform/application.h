// The running application: what the build says it is, and the request to end it. A quit may be
// asked for by the game (Quit()), by the window or by SIGINT/SIGTERM; the host sees the request at the
// next frame boundary, reports it to its listeners and leaves the main loop.
#pragma once

#include <string_view>

namespace eng {

class Application {
 public:
  static std::string_view Version();      // "0.1.0", from the build
  static std::string_view ProductName();  // "Ore Rush"
  static std::string_view PackageId();    // "com.orerush.game"
  // Phones send the game to the background instead of closing it; the exit handling runs then too.
  static bool IsMobilePlatform();

  // Safe to call from a signal handler.
  static void Quit();
  static bool QuitRequested();

  // The host's side: SIGINT and SIGTERM become quit requests while installed.
  static void InstallQuitSignals();
  static void RestoreQuitSignals();
  static void ClearQuitRequest();
};

}  // namespace eng
