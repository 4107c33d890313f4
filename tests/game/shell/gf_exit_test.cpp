/*
 * Checks that leaving the game announces itself and stores the exit time before ExitHandling
 * returns. GF is given a local event manager and a settings store in a temporary folder through
 * its static registry, a subscriber records the delivery, and a second store opened on the same
 * file reads the time back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "framework/event/event_manager.h"
#include "framework/setting/setting_manager.h"
#include "game/core/exit_game_event_args.h"
#include "game/core/exit_time.h"
#include "game/core/gf.h"

namespace {

TEST(GFExit, EventArrivesBeforeTheCallReturnsAndTheTimeIsSaved) {
  // The process id keeps test processes running side by side out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("orerush_gf_exit_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string db = (dir / "settings.db").string();
  {
    fw::EventManager events;
    fw::SettingManager settings(db);
    game::GF::Event = &events;
    game::GF::Setting = &settings;
    eng::World world;
    eng::Node* node = world.CreateNode("GF");
    node->SetActive(false);
    auto* gf = node->AddComponent<game::GF>();

    bool delivered = false;
    const void* sender = nullptr;
    fw::EventSubscription exit =
        events.Subscribe<game::ExitGameEventArgs>([&](const void* s, game::ExitGameEventArgs&) {
          delivered = true;
          sender = s;
        });
    eng::LogCapture log;
    gf->ExitHandling();
    // No event update is run in between, so a queued event would not have arrived yet.
    EXPECT_TRUE(delivered);
    EXPECT_EQ(sender, gf);
    EXPECT_TRUE(log.Contains("Exit Time:", eng::LogLevel::Info));
    // Saved at once: a second store on the file sees it while the first is still open.
    fw::SettingManager other(db);
    EXPECT_TRUE(game::ParseExitTime(other.GetString("UserData.EXIT_TIME")).has_value());
    // The registry points at locals of this block, so it is cleared before they are destroyed.
    game::GF::ResetRegistry();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
