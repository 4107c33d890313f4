/*
 * Feeds argument lists to ParseLaunchOptions and checks the options, error and warning that come
 * back, where an empty error means the command line was accepted. Tables of cases cover the limits
 * of values and the options that exclude each other. NoDisplayReason and DefaultDataDir are
 * checked against the environment: the first gets its variables through a lookup function passed
 * in, the second reads those of the process itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "app/launch_options.h"

namespace {

TEST(LaunchOptions, ReadsEveryOption) {
  auto r = app::ParseLaunchOptions({"--headless", "--dev-resources", "--data-dir", "/tmp/x", "--window", "720x1280",
                                    "--frames", "30", "--screenshot", "shot.png"});
  // An assertion rather than an expectation: after a refused command line the option values below
  // would tell nothing.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_TRUE(r.options.devResources);
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
  EXPECT_EQ(r.options.windowWidth, 720);
  EXPECT_EQ(r.options.windowHeight, 1280);
  EXPECT_EQ(r.options.frames, 30);
  EXPECT_EQ(r.options.screenshot, "shot.png");
}

TEST(LaunchOptions, RejectsBadCommandLines) {
  // Each row breaks one rule: a malformed or zero size, a missing or empty value, a negative or
  // non-numeric count, an unknown option, or two options that exclude each other.
  const std::vector<std::vector<std::string>> bad = {
      {"--window", "540"}, {"--window", "0x960"}, {"--window", "540x960x3"},
      {"--data-dir"},      {"--data-dir", ""},    {"--frames", "-1"},
      {"--frames", "3s"},  {"--bogus"},           {"--dev-resources", "--updatable"},
  };
  for (const auto& args : bad) {
    EXPECT_NE(app::ParseLaunchOptions(args).error, "") << args[0] << (args.size() > 1 ? " " + args[1] : "");
  }
}

// A refused size says what would do: both limits of a side.
TEST(LaunchOptions, AWindowSizeOutOfRangeNamesTheLimits) {
  struct Case {
    const char* size;
    const char* error;  // empty: accepted
  };
  // Two kinds of refusal are kept apart. A size of the right form but out of range is quoted back,
  // even 99999999999, which does not fit in 32 bits; a missing side or a minus sign gets the
  // message about the form. 16384 is the last side accepted and 16385 the first refused.
  const Case cases[] = {
      {"16384x16384", ""},
      {"1x1", ""},
      {"16385x960", "--window 16385x960: each side must be from 1 to 16384 pixels"},
      {"540x100000", "--window 540x100000: each side must be from 1 to 16384 pixels"},
      {"540x99999999999", "--window 540x99999999999: each side must be from 1 to 16384 pixels"},
      {"0x960", "--window 0x960: each side must be from 1 to 16384 pixels"},
      {"540", "--window takes WIDTHxHEIGHT, each side from 1 to 16384 pixels, e.g. 540x960"},
      {"-5x960", "--window takes WIDTHxHEIGHT, each side from 1 to 16384 pixels, e.g. 540x960"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::ParseLaunchOptions({"--window", c.size}).error, c.error) << c.size;
}

TEST(LaunchOptions, AScreenshotWithoutFramesIsWarnedAbout) {
  // The command line is still accepted; only the warning is set, and it must name the option that
  // is lacking.
  const auto alone = app::ParseLaunchOptions({"--screenshot", "shot.png"});
  EXPECT_EQ(alone.error, "");
  EXPECT_NE(alone.warning.find("--frames"), std::string::npos) << alone.warning;
  EXPECT_EQ(app::ParseLaunchOptions({"--screenshot", "shot.png", "--frames", "2"}).warning, "");
}

TEST(LaunchOptions, AssetsFolderIsAnOption) {
  EXPECT_EQ(app::ParseLaunchOptions({"--assets", "/tmp/copy"}).options.assetsDir, "/tmp/copy");
  EXPECT_NE(app::ParseLaunchOptions({"--assets", ""}).error, "");
  EXPECT_NE(app::ParseLaunchOptions({"--assets"}).error, "");
}

TEST(LaunchOptions, AWindowNeedsADisplay) {
  struct Case {
    bool headless;
    std::map<std::string, std::string> env;
    bool refused;
  };
  // A variable that is set but empty counts the same as one that is not set, as the second row
  // shows.
  const Case cases[] = {
      {false, {}, true},
      {false, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, true},
      {false, {{"DISPLAY", ":0"}}, false},
      {false, {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
      {false, {{"SDL_VIDEODRIVER", "offscreen"}}, false},  // the driver is named: the caller knows
      {true, {}, false},
  };
  for (const Case& c : cases) {
    app::LaunchOptions o;
    o.headless = c.headless;
    // The lookup answers from the row's map, so the result does not depend on the machine running
    // the test. It returns null for an unset variable, as getenv does, and the other pointers stay
    // valid because the map outlives the call.
    const std::string reason = app::NoDisplayReason(o, [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(!reason.empty(), c.refused) << "headless " << c.headless << ", " << c.env.size() << " variables";
    if (c.refused) {
      EXPECT_NE(reason.find("--headless"), std::string::npos) << reason;
    }
  }
}

TEST(LaunchOptions, DefaultDataDirFollowsXdg) {
  // XDG_DATA_HOME is set first and then removed, so that the second half reaches the fallback
  // below HOME.
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(app::DefaultDataDir(), "/data/home/orerush");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(app::DefaultDataDir(), "/home/p/.local/share/orerush");
}

}  // namespace

TEST(LaunchOptions, SeedRecordAndReplay) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // the start of the error; empty: accepted
  };
  // 4294967295 is the largest 32-bit unsigned value and must pass; 4294967296 is one more and must
  // be refused rather than wrap round to 0.
  const Case cases[] = {
      {{"--seed", "0"}, ""},
      {{"--seed", "4294967295", "--record", "r.rep"}, ""},
      {{"--headless", "--no-draw", "--play-level", "1", "--drive", "0,1", "--record", "r.rep"}, ""},
      {{"--headless", "--autopilot", "--record", "r.rep", "--frame-rate", "120"}, ""},
      {{"--headless", "--no-draw", "--replay", "r.rep"}, ""},
      {{"--seed", "4294967296"}, "--seed takes"},
      {{"--seed", "-1"}, "--seed takes"},
      {{"--seed", ""}, "--seed takes"},
      {{"--seed", "12a"}, "--seed takes"},
      {{"--seed"}, "--seed needs a value"},
      {{"--record", ""}, "--record needs a file"},
      {{"--replay"}, "--replay needs a value"},
      {{"--replay", "r.rep", "--record", "s.rep"}, "--replay and --record exclude"},
      {{"--replay", "r.rep", "--seed", "3"}, "--replay plays with the recorded seed"},
      {{"--replay", "r.rep", "--play-level", "2"}, "--replay takes its level"},
      {{"--replay", "r.rep", "--headless", "--autopilot"}, "--replay takes its level"},
      {{"--replay", "r.rep", "--frames", "10"}, "--replay takes its level"},
      {{"--record", "r.rep", "--engine-demo"}, "--record records the game"},
  };
  for (const Case& c : cases) {
    const app::ParseResult r = app::ParseLaunchOptions(c.args);
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    // rfind with position 0 only matches at the start, so this is a prefix test. An empty prefix
    // matches any text, which is why accepted rows need the exact comparison below.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << line << "-> " << r.error;
    if (*c.error == '\0') {
      EXPECT_EQ(r.error, "") << line;
    }
  }
  const app::ParseResult seeded = app::ParseLaunchOptions({"--seed", "4294967295", "--record", "r.rep"});
  EXPECT_EQ(seeded.options.seed, 4294967295u);
  EXPECT_EQ(seeded.options.record, "r.rep");
  EXPECT_FALSE(app::ParseLaunchOptions({}).options.seed);
  EXPECT_EQ(app::ParseLaunchOptions({"--replay", "x.rep"}).options.replay, "x.rep");
}
