/*
 * Writes recorded input as text and reads it back under strict checks. ReplayWriter goes through
 * Open, one Add per frame and Finish, leaving out frames that InputFrame::Quiet can predict.
 * ParseReplay takes the lines in their fixed order and stops at the first one that breaks a rule,
 * and Replay::Frames fills the gaps again with the same Quiet. Writer and reader therefore depend
 * on each other: a change to Quiet, the header or the frame fields has to suit both.
 */
#include "app/replay_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/input.h"
#include "engine/core/log.h"

namespace app {
namespace {

// Compared with the whole first line, so changing this text makes files written before unreadable.
constexpr std::string_view kMagic = "orerush-replay 1";
// Ten hours at 240 frames a second: beyond it a frame number is damage, not a recording.
constexpr int kMaxFrames = 240 * 3600 * 10;

// The words are views into the line's own storage and last only as long as it does. Runs of spaces
// give no empty words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The whole text has to be the number: "12x", an empty text and a value too large for T all fail,
// and so does "-1" for an unsigned T.
template <typename T>
bool Number(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

// from_chars also reads "inf" and "nan" as floats, hence the second test.
bool Finite(std::string_view text, float& out) { return Number(text, out) && std::isfinite(out); }

bool Flag(std::string_view text, bool& out) {
  if (text != "0" && text != "1") return false;
  out = text == "1";
  return true;
}

// One frame line; false when any field does not read or lies outside what input can hold.
bool ParseFrame(const std::vector<std::string_view>& w, int& frame, InputFrame& f) {
  // The word count is tested first, as the lines below index up to w[8]; the length of w[1] is
  // tested before its first character is taken.
  if (w.size() != 9 || !Number(w[0], frame) || w[1].size() != 1) return false;
  f.pointer = w[1][0];
  if (f.pointer != 'D' && f.pointer != 'U' && f.pointer != 'H' && f.pointer != '-') return false;
  if (!Finite(w[2], f.position.x) || !Finite(w[3], f.position.y)) return false;
  if (!Finite(w[4], f.axes.x) || !Finite(w[5], f.axes.y)) return false;
  if (std::abs(f.axes.x) > 1.0f || std::abs(f.axes.y) > 1.0f) return false;
  if (!Flag(w[6], f.back) || !Flag(w[7], f.submit) || !Number(w[8], f.focusStep)) return false;
  return f.focusStep >= -1 && f.focusStep <= 1;
}

ReplayReadResult Damaged(int line, const std::string& why) {
  ReplayReadResult r;
  r.error = fmt::format("line {}: {}", line, why);
  return r;
}

}  // namespace

InputFrame InputFrame::Of(const eng::Input& input) {
  InputFrame f;
  // One letter has to stand for the whole pointer state, so the order decides: down wins over up,
  // and up over held.
  f.pointer = input.PointerDown() ? 'D' : input.PointerUp() ? 'U' : input.PointerHeld() ? 'H' : '-';
  f.position = input.PointerPosition();
  f.axes = input.KeyAxes();
  f.back = input.BackPressed();
  f.submit = input.SubmitPressed();
  f.focusStep = input.FocusStep();
  return f;
}

// D and H become H, U and - become -, while position and axes stay. Applying it twice gives the
// same as once, so a gap of any length can be filled from the line before it.
InputFrame InputFrame::Quiet() const {
  InputFrame q = *this;
  q.pointer = pointer == 'D' || pointer == 'H' ? 'H' : '-';
  q.back = false;
  q.submit = false;
  q.focusStep = 0;
  return q;
}

std::vector<InputFrame> Replay::Frames() const {
  std::vector<InputFrame> frames;
  frames.reserve(static_cast<size_t>(frameCount));
  InputFrame current;
  size_t next = 0;
  for (int i = 0; i < frameCount; ++i) {
    // With D on frame 0, U on frame 3 and a count of 5, the result is D H H U -. The index moves
    // on only at an exact match, so the changes must ascend. Frames before the first change get
    // the default, free input.
    if (next < changes.size() && changes[next].first == i) {
      current = changes[next++].second;
    } else {
      current = current.Quiet();
    }
    frames.push_back(current);
  }
  return frames;
}

bool ReplayWriter::Open(const std::string& path, const ReplayHeader& header) {
  path_ = path;
  out_ = std::fopen(path.c_str(), "w");
  if (!out_) {
    eng::Log::Error("The replay '{}' can not be written: {}", path, std::strerror(errno));
    return false;
  }
  const std::string head = fmt::format("{}\nversion {}\nseed {}\nplay-level {}\nframe-rate {}\nwindow {}x{}\nframes\n",
                                       kMagic, header.version, header.seed, header.playLevel, header.frameRate,
                                       header.windowWidth, header.windowHeight);
  std::fputs(head.c_str(), out_);
  return true;
}

void ReplayWriter::Add(const InputFrame& f) {
  if (!out_) return;
  // Counted for left-out frames too, so a written number is the frame's place in the run and not
  // its line.
  const int frame = frames_++;
  // A frame that only goes on from the one before needs no line.
  if (last_ && f == last_->Quiet()) {
    last_ = f;
    return;
  }
  last_ = f;
  // Plain {} prints a float with the fewest digits that read back to the same value, so positions
  // and axes lose nothing in the text.
  const std::string line = fmt::format("{} {} {} {} {} {} {} {} {}\n", frame, f.pointer, f.position.x, f.position.y,
                                       f.axes.x, f.axes.y, f.back ? 1 : 0, f.submit ? 1 : 0, f.focusStep);
  std::fputs(line.c_str(), out_);
}

bool ReplayWriter::Finish(const std::string& result) {
  if (!out_) return false;
  const std::string tail = fmt::format("end {}\nresult {}\n", frames_, result);
  std::fputs(tail.c_str(), out_);
  // Asked before fclose, after which the stream may not be used. fclose flushes what is still
  // buffered and can fail by itself, for example on a full disk, so both answers count.
  const bool failed = std::ferror(out_) != 0;
  const bool closed = std::fclose(out_) == 0;
  out_ = nullptr;
  if (failed || !closed) {
    eng::Log::Error("The replay '{}' could not be written in full.", path_);
    return false;
  }
  eng::Log::Info("Replay '{}' written: {} frames.", path_, frames_);
  return true;
}

// Without Finish the file is closed with no end line, and ParseReplay refuses it as incomplete.
ReplayWriter::~ReplayWriter() {
  if (out_) std::fclose(out_);
}

ReplayReadResult ParseReplay(const std::string& text, const std::string& gameVersion) {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  // Hands out a view of raw, which the next call overwrites, so anything kept must be copied
  // first. A carriage return before the line end is dropped.
  auto next = [&]() -> std::optional<std::string_view> {
    if (!std::getline(in, raw)) return std::nullopt;
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    return std::string_view(raw);
  };
  std::optional<std::string_view> line = next();
  if (!line || *line != kMagic) return Damaged(1, "not a replay of this game (no 'orerush-replay 1' first line)");

  Replay replay;
  ReplayHeader& h = replay.header;
  // The header's keys in their order, each read by its own rule.
  struct Field {
    std::string_view key;
    bool (*read)(std::string_view, ReplayHeader&);
    const char* rule;
  };
  // The array order is the order the lines must have in the file, the same that ReplayWriter::Open
  // writes.
  static const Field fields[] = {
      {"version", [](std::string_view v, ReplayHeader& o) { return o.version = std::string(v), !v.empty(); },
       "a version"},
      {"seed", [](std::string_view v, ReplayHeader& o) { return Number(v, o.seed); }, "a number from 0 to 4294967295"},
      {"play-level", [](std::string_view v, ReplayHeader& o) { return Number(v, o.playLevel) && o.playLevel >= 0; },
       "a level number, or 0"},
      {"frame-rate",
       [](std::string_view v, ReplayHeader& o) {
         return Number(v, o.frameRate) && o.frameRate >= 20 && o.frameRate <= 240;
       },
       "frames a second from 20 to 240"},
      {"window",
       [](std::string_view v, ReplayHeader& o) {
         // Split at the first x: "540x960" gives 540 and 960. In "5x4x3" the second part is "4x3",
         // which Number refuses.
         const size_t x = v.find('x');
         return x != std::string_view::npos && Number(v.substr(0, x), o.windowWidth) &&
                Number(v.substr(x + 1), o.windowHeight) && o.windowWidth >= 1 && o.windowWidth <= 16384 &&
                o.windowHeight >= 1 && o.windowHeight <= 16384;
       },
       "WIDTHxHEIGHT"},
  };
  for (const Field& field : fields) {
    line = next();
    const std::vector<std::string_view> w = line ? Words(*line) : std::vector<std::string_view>();
    if (w.size() != 2 || w[0] != field.key) return Damaged(number, fmt::format("'{}' expected", field.key));
    if (!field.read(w[1], h)) return Damaged(number, fmt::format("{} takes {}", field.key, field.rule));
    // Checked as soon as the version is read, so another version's file is reported as such and
    // not as damaged by some later line.
    if (field.key == "version" && h.version != gameVersion) {
      ReplayReadResult r;
      r.otherVersion = true;
      r.error = fmt::format("recorded by version {}, this is version {}", h.version, gameVersion);
      return r;
    }
  }
  line = next();
  if (!line || *line != "frames") return Damaged(number, "'frames' expected");

  // Starting at -1 lets frame 0 be the first one listed.
  int last = -1;
  while (true) {
    line = next();
    if (!line) return Damaged(number, "the file ends before its 'end' line (an incomplete recording)");
    const std::vector<std::string_view> w = Words(*line);
    if (!w.empty() && w[0] == "end") {
      if (w.size() != 2 || !Number(w[1], replay.frameCount) || replay.frameCount < 0 || replay.frameCount > kMaxFrames)
        return Damaged(number, "end takes the number of frames");
      // The count must exceed the last listed index: after a line for frame 3 the least valid end
      // is 4. With no frame lines, "end 0" passes.
      if (replay.frameCount <= last) return Damaged(number, "the end comes before the last frame listed");
      break;
    }
    int frame = 0;
    InputFrame f;
    if (!ParseFrame(w, frame, f)) return Damaged(number, "a frame line does not read");
    if (frame <= last || frame >= kMaxFrames) return Damaged(number, "frames out of order");
    last = frame;
    replay.changes.emplace_back(frame, f);
  }
  line = next();
  // The prefix is seven characters with its space; what follows is kept whole, spaces included. On
  // a shorter line substr just returns less, and the comparison fails.
  if (!line || line->substr(0, 7) != "result ") return Damaged(number, "'result' expected after the end");
  replay.result = std::string(line->substr(7));
  ReplayReadResult r;
  r.replay = std::move(replay);
  return r;
}

ReplayReadResult ReadReplay(const std::string& path, const std::string& gameVersion) {
  // Binary mode leaves line endings as they are on every platform; ParseReplay strips the carriage
  // returns itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ReplayReadResult r;
    r.error = "the file can not be read";
    return r;
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParseReplay(text.str(), gameVersion);
}

}  // namespace app
