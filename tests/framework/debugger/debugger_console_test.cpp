/*
 * Tests two bounded histories of the debugger: a console that collects log lines while it is open,
 * and a store of recent frame times. Both drop their oldest entry once they are full and list what
 * is left from oldest to newest. The console can hide levels when listing, without forgetting the
 * hidden lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "framework/debugger/debugger_console.h"
#include "framework/debugger/frame_time_history.h"

namespace {

using eng::LogLevel;

std::vector<std::string> Texts(const std::vector<fw::DebuggerConsole::Line>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.text);
  return out;
}

TEST(DebuggerConsole, HoldsTheLinesLoggedWhileItIsOpen) {
  fw::DebuggerConsole console(10);
  eng::Log::Info("before");
  console.Open();
  console.Open();  // once is enough: no line twice
  eng::Log::Info("Lunch:初始化游戏设置.");
  // The console stores the finished message, so the placeholder has already been replaced when the
  // line is compared below.
  eng::Log::Warning("Sound group '{}' is not exist.", "Sound");
  console.Close();
  eng::Log::Error("after");
  EXPECT_EQ(Texts(console.Lines()),
            (std::vector<std::string>{"Lunch:初始化游戏设置.", "Sound group 'Sound' is not exist."}));
  EXPECT_EQ(console.Lines()[1].level, LogLevel::Warning);
}

TEST(DebuggerConsole, KeepsTheNewestLinesWhenFull) {
  fw::DebuggerConsole console(3);
  // Five lines go into room for three, so "1" and "2" are dropped.
  for (int i = 1; i <= 5; ++i) console.Add(LogLevel::Info, std::to_string(i));
  EXPECT_EQ(Texts(console.Lines()), (std::vector<std::string>{"3", "4", "5"}));
  // Lowering the limit drops the oldest lines at once and does not wait for the next Add.
  console.SetMaxLines(1);
  EXPECT_EQ(Texts(console.Lines()), (std::vector<std::string>{"5"}));
  console.SetMaxLines(0);  // taken as 1
  EXPECT_EQ(console.MaxLines(), 1u);
  console.Clear();
  EXPECT_TRUE(console.Lines().empty());
}

TEST(DebuggerConsole, FiltersByLevelWithoutDroppingLines) {
  fw::DebuggerConsole console;
  console.Add(LogLevel::Info, "info");
  console.Add(LogLevel::Warning, "warning");
  console.Add(LogLevel::Error, "error");
  console.Add(LogLevel::Info, "info 2");
  console.SetShowsLevel(LogLevel::Info, false);
  // Only Lines(true) applies the level filter. Lines() and Count() still see hidden levels, so
  // showing Info again brings its lines back.
  EXPECT_EQ(Texts(console.Lines(true)), (std::vector<std::string>{"warning", "error"}));
  EXPECT_EQ(console.Lines().size(), 4u);
  EXPECT_EQ(console.Count(LogLevel::Info), 2);
  console.SetShowsLevel(LogLevel::Info, true);
  EXPECT_EQ(console.Lines(true).size(), 4u);
}

TEST(FrameTimeHistory, KeepsTheLastFramesOldestFirst) {
  fw::FrameTimeHistory frames(3);
  // With no frames the rate is 0, not a division by zero.
  EXPECT_EQ(frames.FramesPerSecond(), 0.0f);
  frames.Add(0.0f);  // a frame of no length is not counted
  EXPECT_EQ(frames.Count(), 0u);
  // The fourth frame pushes out the 10 ms one. What remains is 20, 30 and 40 ms, with an average
  // of 30 ms and a rate of 3 / 0.09 s, about 33.33 frames per second.
  for (float s : {0.010f, 0.020f, 0.030f, 0.040f}) frames.Add(s);
  const auto ms = frames.Milliseconds();
  ASSERT_EQ(ms.size(), 3u);
  EXPECT_FLOAT_EQ(ms[0], 20.0f);
  EXPECT_FLOAT_EQ(ms[2], 40.0f);
  EXPECT_FLOAT_EQ(frames.AverageMilliseconds(), 30.0f);
  EXPECT_FLOAT_EQ(frames.MaxMilliseconds(), 40.0f);
  EXPECT_NEAR(frames.FramesPerSecond(), 33.33f, 0.01f);
}

}  // namespace
