// Waiting for work that finishes on another thread (a web request, a loopback server) without
// hanging a test that goes wrong: `step` is called until it answers true, with a short sleep in
// between, for at most `deadline` of wall-clock time. The step does the pumping itself:
//   ASSERT_TRUE(PumpUntil([&] { world->Step(1.0f / 60.0f); return done; }));
// The deadline only bounds a failing test; nothing asserts how long the wait took.
#pragma once

#include <chrono>
#include <thread>

namespace testing_support {

inline constexpr std::chrono::seconds kPumpDeadline{15};

template <typename Step>
bool PumpUntil(Step&& step, std::chrono::steady_clock::duration deadline = kPumpDeadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    if (step()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace testing_support
