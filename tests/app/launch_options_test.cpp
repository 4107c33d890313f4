#include <gtest/gtest.h>

#include <cstdlib>

#include "app/launch_options.h"

namespace {

TEST(LaunchOptions, ReadsEveryOption) {
  auto r = app::ParseLaunchOptions({"--headless", "--dev-resources", "--data-dir", "/tmp/x", "--window", "720x1280",
                                    "--frames", "30", "--screenshot", "shot.png"});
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
  const std::vector<std::vector<std::string>> bad = {
      {"--window", "540"}, {"--window", "0x960"}, {"--window", "540x960x3"},
      {"--data-dir"},      {"--data-dir", ""},    {"--frames", "-1"},
      {"--frames", "3s"},  {"--bogus"},           {"--dev-resources", "--updatable"},
  };
  for (const auto& args : bad) {
    EXPECT_NE(app::ParseLaunchOptions(args).error, "") << args[0] << (args.size() > 1 ? " " + args[1] : "");
  }
}

TEST(LaunchOptions, DefaultDataDirFollowsXdg) {
  setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(app::DefaultDataDir(), "/data/home/orerush");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(app::DefaultDataDir(), "/home/p/.local/share/orerush");
}

}  // namespace
