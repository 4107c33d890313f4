/*
 * Keeps one process-wide quit flag that the game, the window and the signal handlers raise and the
 * host polls, and answers the build's constants. Installing the handlers saves the previous ones,
 * and restoring puts them back; gInstalled keeps the two calls paired.
 */
#include "engine/platform/application.h"

#include <atomic>
#include <csignal>

#include "build_settings.h"

namespace eng {
namespace {

std::atomic<bool> gQuit{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the quit flag is set from signal handlers");

struct sigaction gPreviousInt;
struct sigaction gPreviousTerm;
bool gInstalled = false;

// A handler may do very little: a lock-free atomic store is allowed, while logging or calling
// listeners here would not be.
extern "C" void OnQuitSignal(int) { gQuit.store(true); }

}  // namespace

std::string_view Application::Version() { return build_settings::kVersion; }
std::string_view Application::ProductName() { return build_settings::kProductName; }
std::string_view Application::PackageId() { return build_settings::kPackageId; }

bool Application::IsMobilePlatform() {
#if defined(__ANDROID__)
  return true;
#else
  return false;
#endif
}

void Application::Quit() { gQuit.store(true); }
bool Application::QuitRequested() { return gQuit.load(); }
void Application::ClearQuitRequest() { gQuit.store(false); }

void Application::InstallQuitSignals() {
  // A second install would save OnQuitSignal itself as the previous handler, and restoring could
  // then never bring back the real one.
  if (gInstalled) return;
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &gPreviousInt);
  sigaction(SIGTERM, &action, &gPreviousTerm);
  gInstalled = true;
}

void Application::RestoreQuitSignals() {
  if (!gInstalled) return;
  sigaction(SIGINT, &gPreviousInt, nullptr);
  sigaction(SIGTERM, &gPreviousTerm, nullptr);
  gInstalled = false;
}

}  // namespace eng
