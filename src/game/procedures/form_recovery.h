// What a phase does when a form it needs (or its level) does not open: the tips view says so and
// offers Retry, which opens it again; when that fails too, Restart starts the start-up chain over on
// the packaged data (PackagedRestart). So a failed opening never leaves the player without a way on.
#pragma once

#include <functional>
#include <string>

namespace game {

class FormRecovery {
 public:
  // `problemKey`: the dictionary key (its English text) of the first report, "The menu could not be
  // opened.".
  explicit FormRecovery(std::string problemKey) : problemKey_(std::move(problemKey)) {}

  // A failed opening. The first offers Retry, which runs `retry`; a later one, or one with nothing
  // to retry (null), offers Restart.
  void Failed(std::function<void()> retry);
  // The form opened: a later failure starts with Retry again.
  void Opened() { failures_ = 0; }
  int Failures() const { return failures_; }

 private:
  std::string problemKey_;
  int failures_ = 0;
};

}  // namespace game
