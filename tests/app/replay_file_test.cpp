// The replay file: what is written reads back frame for frame, and a file from another version or a
// damaged one is refused with its reason, never half read.
#include "app/replay_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/input.h"
#include "support/temp_folder.h"

namespace {

const std::string kHead =
    "orerush-replay 1\nversion 1.2.3\nseed 42\nplay-level 1\nframe-rate 60\nwindow 540x960\nframes\n";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ReplayFile, WrittenFramesReadBackExactly) {
  testing_support::TempFolder folder("replay_file");
  const std::string path = folder.Root() + "/r.rep";
  // The seed is the largest 32-bit unsigned value; one more, 4294967296, is refused among the
  // damaged files below. The numbers all differ, so two swapped header fields would show.
  app::ReplayHeader header{"1.2.3", 4294967295u, 3, 120, 135, 240};
  // A tap, a drag with the key axes at odd fractions, the keys' one-frame presses, and quiet frames.
  std::vector<app::InputFrame> frames(12);
  frames[2] = {'D', {10.5f, 20.25f}, {0.0f, 0.0f}, false, false, 0};
  // 0.1 and -0.3333333 have no exact binary form, so the frames compare equal only if the file
  // keeps enough digits.
  frames[3] = {'H', {10.5f, 20.25f}, {0.1f, -0.3333333f}, false, false, 0};
  frames[4] = {'H', {11.0f, 19.0f}, {0.1f, -0.3333333f}, false, false, 0};
  frames[5] = {'U', {12.0f, 18.0f}, {0.1f, -0.3333333f}, true, false, 0};
  frames[6] = {'-', {12.0f, 18.0f}, {0.1f, -0.3333333f}, false, false, 0};
  frames[7] = {'-', {12.0f, 18.0f}, {0.1f, -0.3333333f}, false, true, -1};
  for (int i = 8; i < 12; ++i) frames[static_cast<size_t>(i)] = frames[7].Quiet();
  {
    // The inner block ends the writer's life before the file is read.
    app::ReplayWriter writer;
    ASSERT_TRUE(writer.Open(path, header));
    for (const app::InputFrame& f : frames) writer.Add(f);
    ASSERT_TRUE(writer.Finish("level 3 won in 1.000 s, money 5, ore 1"));
  }
  const app::ReplayReadResult read = app::ParseReplay(ReadFile(path), "1.2.3");
  ASSERT_TRUE(read.replay) << read.error;
  EXPECT_EQ(read.replay->header.seed, 4294967295u);
  EXPECT_EQ(read.replay->header.playLevel, 3);
  EXPECT_EQ(read.replay->header.frameRate, 120);
  EXPECT_EQ(read.replay->header.windowWidth, 135);
  EXPECT_EQ(read.replay->header.windowHeight, 240);
  EXPECT_EQ(read.replay->result, "level 3 won in 1.000 s, money 5, ore 1");
  EXPECT_EQ(read.replay->Frames(), frames);
  // Quiet frames cost no line.
  EXPECT_LT(read.replay->changes.size(), frames.size() - 3);
}

TEST(ReplayFile, AnotherVersionIsRefusedAndSaysWhich) {
  // The text is whole apart from its version, so the refusal comes from the mismatch alone.
  const app::ReplayReadResult read = app::ParseReplay(kHead + "end 0\nresult x\n", "1.2.4");
  EXPECT_FALSE(read.replay);
  EXPECT_TRUE(read.otherVersion);
  EXPECT_EQ(read.error, "recorded by version 1.2.3, this is version 1.2.4");
}

TEST(ReplayFile, DamagedFilesAreRefusedWithTheirLine) {
  struct Case {
    const char* name;
    std::string text;
    const char* error;  // the start of the reason
  };
  const Case cases[] = {
      {"empty", "", "line 1: not a replay"},
      {"other file", "PK\x03\x04 zip", "line 1: not a replay"},
      {"no seed", "orerush-replay 1\nversion 1.2.3\nplay-level 1\n", "line 3: 'seed' expected"},
      {"seed too big", "orerush-replay 1\nversion 1.2.3\nseed 4294967296\n", "line 3: seed takes"},
      {"bad window", "orerush-replay 1\nversion 1.2.3\nseed 1\nplay-level 0\nframe-rate 60\nwindow 0x9\n",
       "line 6: window takes"},
      {"slow frame rate", "orerush-replay 1\nversion 1.2.3\nseed 1\nplay-level 0\nframe-rate 5\n",
       "line 5: frame-rate takes"},
      {"cut off", kHead + "0 - 0 0 0 0 0 0 0\n5 D 1 2", "line 9: a frame line does not read"},
      {"no end", kHead + "0 - 0 0 0 0 0 0 0\n", "line 8: the file ends before its 'end' line"},
      {"axis beyond the stick", kHead + "0 - 0 0 1.5 0 0 0 0\nend 1\nresult x\n", "line 8: a frame line"},
      {"not a number", kHead + "0 - nan 0 0 0 0 0 0\nend 1\nresult x\n", "line 8: a frame line"},
      {"unknown pointer", kHead + "0 X 0 0 0 0 0 0 0\nend 1\nresult x\n", "line 8: a frame line"},
      {"back of 2", kHead + "0 - 0 0 0 0 2 0 0\nend 1\nresult x\n", "line 8: a frame line"},
      {"out of order", kHead + "4 - 0 0 0 0 0 0 0\n4 D 0 0 0 0 0 0 0\nend 9\nresult x\n",
       "line 9: frames out of order"},
      {"end before a frame", kHead + "4 - 0 0 0 0 0 0 0\nend 3\nresult x\n", "line 9: the end comes before"},
      {"no result", kHead + "end 3\n", "line 8: 'result' expected"},
      {"huge end", kHead + "end 999999999\nresult x\n", "line 8: end takes"},
  };
  for (const Case& c : cases) {
    const app::ReplayReadResult read = app::ParseReplay(c.text, "1.2.3");
    EXPECT_FALSE(read.replay) << c.name;
    EXPECT_FALSE(read.otherVersion) << c.name;
    // rfind from position 0 can match only at the start, so this tests a prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << c.name << ": " << read.error;
  }
  // Nothing was parsed here, so the reason carries no line number.
  EXPECT_EQ(app::ReadReplay("/nonexistent/r.rep", "1.2.3").error, "the file can not be read");
}

// Input as the host leaves it after a frame's events: what the recorder reads is the frame's state.
TEST(ReplayFile, AFrameOfInputIsWhatTheGameReads) {
  eng::Input input;
  input.BeginFrame();
  input.PointerPressed({3.0f, 4.0f});
  input.PointerReleased({5.0f, 6.0f});  // waits for the next frame
  input.SetKeyAxes({0.5f, -2.0f});
  input.PressBack();
  // Press and release came in the same frame, but a frame holds one pointer event: D keeps the
  // press position. The axis of -2 is limited to -1.
  EXPECT_EQ(app::InputFrame::Of(input), (app::InputFrame{'D', {3.0f, 4.0f}, {0.5f, -1.0f}, true, false, 0}));
  // The new frame brings the waiting release and drops the back press; the axes stay until they
  // are set again.
  input.BeginFrame();
  EXPECT_EQ(app::InputFrame::Of(input), (app::InputFrame{'U', {5.0f, 6.0f}, {0.5f, -1.0f}, false, false, 0}));
}

}  // namespace
