/*
 * Runs two loads through a real web request component, one of a file that exists and one of a file
 * that does not, and checks that each ends in the right callback.
 */
#include "game/core/web_request_load.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/base/base_component.h"
#include "framework/base/game_entry.h"
#include "framework/components/event_component.h"
#include "framework/components/web_request_component.h"
#include "support/pump_until.h"
#include "support/temp_folder.h"

namespace {

TEST(WebRequestLoad, APlainPathIsReadAsALocalFileAndAFailedReadNeverLooksLoaded) {
  // Has to run before the context and the component are set up below; 0 stands for no request
  // started.
  EXPECT_EQ(game::WebRequestLoad("/x", [](const std::string&) {}), 0) << "no web request component yet";

  eng::World world;
  fw::FrameworkContext context;
  context.world = &world;
  fw::GameEntry::SetContext(context);
  eng::Node* node = world.CreateNode("GameFramework");
  node->AddComponent<fw::BaseComponent>();
  node->AddComponent<fw::EventComponent>();
  node->AddComponent<fw::WebRequestComponent>();

  testing_support::TempFolder folder;
  folder.Write("Data.pack", "scrambled");
  const std::string file = folder.PathOf("Data.pack");
  std::vector<std::string> seen;
  eng::LogCapture log;
  EXPECT_NE(game::WebRequestLoad(file, [&](const std::string& bytes) { seen.push_back("loaded " + bytes); }), 0);
  game::WebRequestLoad(
      file + ".missing", [&](const std::string&) { seen.push_back("missing loaded"); },
      [&](const std::string&) { seen.push_back("missing failed"); });
  // The result is not checked here: if the bound runs out, the comparison of seen below fails and
  // shows which callback is missing.
  testing_support::PumpUntil([&] {
    world.Step(1.0f / 60.0f);
    return seen.size() >= 2;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded scrambled", "missing failed"}));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
  // The context points at the local world, so it is cleared before that world goes out of scope.
  fw::GameEntry::SetContext({});
}

}  // namespace
