// The launcher's --play-level, --drive, --autopilot and its soak report.
#include <gtest/gtest.h>

#include "app/autopilot.h"
#include "app/launch_options.h"

namespace {

TEST(LevelOptions, PlayLevelAndDrive) {
  // The drive value begins with a minus sign and must still be read as the value of --drive, not
  // as another option.
  auto r = app::ParseLaunchOptions({"--play-level", "3", "--drive", "-0.5,1"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.playLevel.level, 3);
  // Asserted before the arrow operator is used, since reading an empty optional is undefined.
  ASSERT_TRUE(r.options.playLevel.drive.has_value());
  EXPECT_FLOAT_EQ(r.options.playLevel.drive->x, -0.5f);
  EXPECT_FLOAT_EQ(r.options.playLevel.drive->y, 1.0f);

  auto plain = app::ParseLaunchOptions({"--play-level", "1"});
  ASSERT_EQ(plain.error, "");
  EXPECT_FALSE(plain.options.playLevel.drive.has_value()) << "no --drive: the stick stays the player's";
  // Zero means that no level was asked for. It cannot be confused with a request, because
  // --play-level 0 is refused by the parser.
  EXPECT_EQ(app::ParseLaunchOptions({}).options.playLevel.level, 0);
}

TEST(LevelOptions, AutopilotAndLevels) {
  auto r = app::ParseLaunchOptions({"--headless", "--autopilot", "--levels", "3"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.autopilot.enabled);
  EXPECT_EQ(r.options.autopilot.levels, 3);
  auto endless = app::ParseLaunchOptions({"--autopilot"});
  ASSERT_EQ(endless.error, "");
  // Zero stands for no limit here, which is why an explicit --levels 0 is an error and not a way
  // to ask for endless play.
  EXPECT_EQ(endless.options.autopilot.levels, 0) << "without --levels it plays on";
  EXPECT_FALSE(app::ParseLaunchOptions({}).options.autopilot.enabled);
  EXPECT_FALSE(r.options.autopilot.soakReport);
  auto soak = app::ParseLaunchOptions({"--headless", "--autopilot", "--levels", "3", "--soak-report"});
  ASSERT_EQ(soak.error, "");
  EXPECT_TRUE(soak.options.autopilot.soakReport);
  // The rate is 60 when --frame-rate is not given, even with the other autopilot options set.
  EXPECT_EQ(soak.options.autopilot.frameRate, 60);
  auto slow = app::ParseLaunchOptions({"--headless", "--autopilot", "--frame-rate", "30"});
  ASSERT_EQ(slow.error, "");
  EXPECT_EQ(slow.options.autopilot.frameRate, 30);
}

TEST(LevelOptions, RejectsBadValues) {
  // Besides malformed values, the lists cover options that need or exclude others. --drive needs
  // --play-level, --levels and --soak-report need --autopilot, and --frame-rate needs both
  // --headless and --autopilot and does not go with --frames. Drive axes reject 1.5, and the frame
  // rate rejects 19 and 241.
  const std::vector<std::vector<std::string>> bad = {
      {"--play-level"},
      {"--play-level", "0"},
      {"--play-level", "-2"},
      {"--play-level", "two"},
      {"--drive", "0,1"},
      {"--play-level", "1", "--drive", "1"},
      {"--play-level", "1", "--drive", "1,"},
      {"--play-level", "1", "--drive", ",1"},
      {"--play-level", "1", "--drive", "0,1.5"},
      {"--play-level", "1", "--drive", "x,y"},
      {"--play-level", "1", "--drive", "0,1,2"},
      {"--play-level", "1", "--drive"},
      {"--levels", "2"},
      {"--autopilot", "--levels"},
      {"--autopilot", "--levels", "0"},
      {"--autopilot", "--levels", "-1"},
      {"--autopilot", "--levels", "many"},
      {"--autopilot", "--play-level", "1", "--drive", "0,1"},
      {"--soak-report"},
      {"--levels", "2", "--soak-report"},
      {"--headless", "--autopilot", "--frame-rate"},
      {"--headless", "--autopilot", "--frame-rate", "19"},
      {"--headless", "--autopilot", "--frame-rate", "241"},
      {"--headless", "--autopilot", "--frame-rate", "30fps"},
      {"--autopilot", "--frame-rate", "30"},
      {"--headless", "--frame-rate", "30"},
      {"--headless", "--autopilot", "--frame-rate", "30", "--frames", "100"},
  };
  for (const auto& args : bad) {
    std::string line;
    // Joins the whole list for the failure message, as many lists share their first words and
    // differ only at the end.
    for (const auto& a : args) line += a + " ";
    EXPECT_NE(app::ParseLaunchOptions(args).error, "") << line;
  }
}

// Feeds the parser plain text, so the cases need no process status file and can hold damaged
// input. The result is the figure in kB, or -1 when there is none.
TEST(LevelOptions, ResidentMemoryIsReadFromTheStatusText) {
  const struct {
    const char* status;
    long kb;
  } cases[] = {
      {"Name:\torerush\nVmPeak:\t  900 kB\nVmRSS:\t  123456 kB\nRssAnon:\t 1 kB\n", 123456},
      {"VmRSS: 7 kB", 7},                 // first line, no newline after it
      {"Name:\tx\nVmHWM:\t 5 kB\n", -1},  // no VmRSS line
      {"", -1},
      {"VmRSS:\t kB\n", -1},                   // no figure
      {"XVmRSS:\t 9 kB\nVmRSS:\t 8 kB\n", 8},  // the key only at a line's start
  };
  // In the first case the 900 of VmPeak is passed over, the tab and spaces after VmRSS are
  // skipped, and 123456 is returned. In the last, the 9 belongs to a longer key, so 8 is the
  // answer.
  for (const auto& c : cases) EXPECT_EQ(app::ResidentKbOf(c.status), c.kb) << c.status;
}

}  // namespace
