/*
 * Takes the rotation through three calls in one folder: with no log, a first log and a second.
 * Each stage relies on the files the one before left.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/log_rotation.h"

namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LogRotation, TheLastRunsLogIsKeptOnce) {
  // The process id keeps simultaneous runs apart; remove_all clears leftovers under a reused id.
  const auto dir = std::filesystem::temp_directory_path() / ("orerush_log_rotation_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string log = (dir / "orerush.log").string();
  std::string error;

  EXPECT_TRUE(app::KeepPreviousLog(log, error)) << error;  // a first run: nothing to keep
  EXPECT_FALSE(std::filesystem::exists(log + ".1"));

  // The temporary stream closes at the end of this statement, so the text is written out before
  // the call.
  std::ofstream(log) << "first run\n";
  EXPECT_TRUE(app::KeepPreviousLog(log, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(log));
  EXPECT_EQ(Read(log + ".1"), "first run\n");

  std::ofstream(log) << "second run\n";
  EXPECT_TRUE(app::KeepPreviousLog(log, error)) << error;
  EXPECT_EQ(Read(log + ".1"), "second run\n") << "only the run before is kept";
  std::filesystem::remove_all(dir);
}

}  // namespace
