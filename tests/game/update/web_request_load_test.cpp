#include "game/shell/web_request_load.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/base/base_component.h"
#include "framework/base/game_entry.h"
#include "framework/components/event_component.h"
#include "framework/web_request/web_request_component.h"

namespace {

TEST(WebRequestLoad, APlainPathIsReadAsALocalFileAndAFailedReadNeverLooksLoaded) {
  EXPECT_EQ(game::WebRequestLoad("/x", [](const std::string&) {}), 0) << "no web request component yet";

  eng::World world;
  fw::FrameworkContext context;
  context.world = &world;
  fw::GameEntry::SetContext(context);
  eng::Node* node = world.CreateNode("GameFramework");
  node->AddComponent<fw::BaseComponent>();
  node->AddComponent<fw::EventComponent>();
  node->AddComponent<fw::WebRequestComponent>();

  const auto file = std::filesystem::temp_directory_path() / ("orerush_load_" + std::to_string(::getpid()) + ".pack");
  std::ofstream(file, std::ios::binary) << "scrambled";
  std::vector<std::string> seen;
  eng::LogCapture log;
  EXPECT_NE(game::WebRequestLoad(file.string(), [&](const std::string& bytes) { seen.push_back("loaded " + bytes); }),
            0);
  game::WebRequestLoad(
      file.string() + ".missing", [&](const std::string&) { seen.push_back("missing loaded"); },
      [&](const std::string&) { seen.push_back("missing failed"); });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (seen.size() < 2 && std::chrono::steady_clock::now() < until) {
    world.Step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::filesystem::remove(file);
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded scrambled", "missing failed"}));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
  fw::GameEntry::SetContext({});
}

}  // namespace
