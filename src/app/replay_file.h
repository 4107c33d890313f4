// A replay: the seed, the game version and what reached the game's input on every frame of a run, so
// the run can be played again through the same input (--record FILE, --replay FILE). Frames are of a
// fixed length on the virtual clock; physics steps at its own fixed step inside them.
//
// The file is text, one item a line:
//   orerush-replay 1          the format and its version
//   version 0.4.0             the game's version that recorded it; another version refuses it
//   seed 1234                 the run seed (eng::Random)
//   play-level 1              the --play-level of the run, 0 without one
//   frame-rate 60             frames a game second
//   window 540x960            the screen the pointer positions belong to
//   frames                    then one line per frame whose input differs from the frame before:
//   <frame> <pointer> <x> <y> <axis x> <axis y> <back> <submit> <focus step>
//                             pointer: D went down, U went up, H held, - free; x, y where it is (screen
//                             pixels from the lower left); the key axes; back and submit 0 or 1; focus
//                             step -1, 0 or 1. Frames not listed repeat the line before with no press.
//   end <frame count>         the run's length; a file without it is incomplete
//   result <end state>        the end state the run reached (PlayEnd::Describe)
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {
class Input;
}

namespace app {

// What the game's input held on one frame.
struct InputFrame {
  char pointer = '-';  // D, U, H or -
  eng::Vec2 position{0.0f};
  eng::Vec2 axes{0.0f};
  bool back = false;
  bool submit = false;
  int focusStep = 0;

  static InputFrame Of(const eng::Input& input);
  // The frame that follows this one when nothing changes: held or free, where it was, no presses.
  InputFrame Quiet() const;
  bool operator==(const InputFrame&) const = default;
};

struct ReplayHeader {
  std::string version;
  std::uint32_t seed = 0;
  int playLevel = 0;
  int frameRate = 60;
  int windowWidth = 540;
  int windowHeight = 960;
};

struct Replay {
  ReplayHeader header;
  std::vector<std::pair<int, InputFrame>> changes;  // by frame, ascending
  int frameCount = 0;
  std::string result;

  // The input of every frame, changes spread over the frames between them.
  std::vector<InputFrame> Frames() const;
};

// Writes a replay as the run goes, so a long recording costs no memory.
class ReplayWriter {
 public:
  // False (logged) when the file can not be created.
  bool Open(const std::string& path, const ReplayHeader& header);
  bool IsOpen() const { return out_ != nullptr; }
  // The input of the next frame.
  void Add(const InputFrame& frame);
  // Writes the end and closes; false (logged) when the file could not be written in full.
  bool Finish(const std::string& result);
  int Frames() const { return frames_; }
  ~ReplayWriter();

 private:
  std::string path_;
  std::FILE* out_ = nullptr;
  std::optional<InputFrame> last_;
  int frames_ = 0;
};

struct ReplayReadResult {
  std::optional<Replay> replay;
  std::string error;  // why there is none: the file, a damaged line, or another game version
  bool otherVersion = false;
};

ReplayReadResult ParseReplay(const std::string& text, const std::string& gameVersion);
ReplayReadResult ReadReplay(const std::string& path, const std::string& gameVersion);

}  // namespace app
