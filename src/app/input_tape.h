// Record and replay of the game's input. Both work in the world's input phase, after the host has
// fed the frame's events and before anything reads them: the recorder writes what the input holds,
// the player feeds the recorded frame through the input's own calls, as the host does. Their hooks
// are added before the start scene is built, so they run ahead of the UI's hooks in every frame.
#pragma once

#include <string>
#include <vector>

#include "app/replay_file.h"

namespace eng {
class World;
}

namespace app {

class InputRecorder {
 public:
  InputRecorder(eng::World& world, const std::string& path, const ReplayHeader& header);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  bool IsOpen() const { return writer_.IsOpen(); }
  // Closes the file with the run's end state.
  bool Finish(const std::string& result);

 private:
  eng::World& world_;
  ReplayWriter writer_;
  int hook_ = 0;
};

class InputPlayer {
 public:
  InputPlayer(eng::World& world, const Replay& replay);
  ~InputPlayer();
  InputPlayer(const InputPlayer&) = delete;
  InputPlayer& operator=(const InputPlayer&) = delete;

  // Every recorded frame has been played.
  bool Done() const { return next_ >= frames_.size(); }
  // The first frame whose input came out other than recorded (real input that got through), or -1.
  int DivergedAt() const { return divergedAt_; }

 private:
  void Feed();

  eng::World& world_;
  std::vector<InputFrame> frames_;
  size_t next_ = 0;
  int divergedAt_ = -1;
  int hook_ = 0;
};

}  // namespace app
