// The start-up chain's cost, step by step: from the process start to the menu waiting for a tap, one
// log line per procedure the chain enters (its frame and milliseconds, and what the step before took)
// and one when the menu is interactive. Watched from between frames; quiet after the menu.
#pragma once

#include <cstdint>
#include <string>

namespace fw {
class ProcedureBase;
}

namespace app {

class StartupSteps {
 public:
  // `procedure`: the running one (null before the chain starts); `menuWaits`: the menu takes a tap.
  void BetweenFrames(const fw::ProcedureBase* procedure, bool menuWaits);
  bool Done() const { return done_; }

 private:
  const fw::ProcedureBase* last_ = nullptr;
  std::string lastName_;
  std::uint64_t lastMs_ = 0;
  int frames_ = 0;
  bool done_ = false;
};

}  // namespace app
