#include "app/bots/bot_match.h"

#include <fmt/format.h>

#include <chrono>

#include "app/bots/player_bot.h"
#include "app/game_launcher.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/app_host.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "game/core/fsm_extension.h"
#include "game/core/gf.h"
#include "game/procedures/game_over_procedure.h"
#include "game/procedures/game_procedure.h"
#include "game/world/level_entity.h"

namespace app {

std::string BotMatchResult::Describe() const {
  const char* outcome = !started ? "never started" : won ? "won" : lost ? "lost" : "ran out of time";
  return fmt::format("{} after {:.1f} s of play, {} upgrade(s), {} (wall clock: {:.1f} s loading, {:.1f} s playing)",
                     outcome, seconds, upgrades, sold ? "sold ore" : "sold nothing", loadWallSeconds, playWallSeconds);
}

BotMatchResult PlayBotMatch(const BotMatchOptions& options) {
  BotMatchResult result;
  const auto start = std::chrono::steady_clock::now();
  auto since = [](std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  };
  eng::AppHost host(options.host);
  if (!host.Start()) {
    eng::Log::Error("Bot match: the host did not start.");
    return result;
  }
  GameLaunch launch{options.dataDir, options.mode, options.assetsRoot, 0, ""};
  launch.playLevel.level = options.level;
  GameLauncher launcher(host, launch);
  if (!launcher.Start()) return result;
  PlayerBot bot(host, options.skill, options.seed);

  auto current = [] { return game::GF::Fsm ? game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm) : nullptr; };
  float waited = 0.0f;
  while (waited < options.loadLimit && !dynamic_cast<game::GameProcedure*>(current())) {
    if (host.RunFrames(1, options.frameSeconds, [&] { launcher.BetweenFrames(); }) != 1) return result;
    waited += options.frameSeconds;
  }
  if (!dynamic_cast<game::GameProcedure*>(current())) return result;
  result.started = true;
  result.loadWallSeconds = since(start);
  const auto playStart = std::chrono::steady_clock::now();
  if (!options.shadows) {
    if (eng::Light* sun = eng::RenderSystem::Of(host.GetWorld()).MainLight()) sun->SetShadows(false);
  }

  eng::World& world = host.GetWorld();
  // The play time ends when the level decides; the result screen comes a moment later.
  bool decided = false;
  float overWaited = 0.0f;
  while (result.seconds < options.timeLimit && overWaited < options.loadLimit) {
    if (auto* over = dynamic_cast<game::GameOverProcedure*>(current())) {
      result.won = over->IsWin();
      result.lost = !over->IsWin();
      break;
    }
    game::LevelEntity* level = game::LevelEntity::Instance();
    decided = decided || (level && level->IsGameOver());
    if (host.RunFrames(1, options.frameSeconds, [&] {
          launcher.BetweenFrames();
          bot.BetweenFrames();
        }) != 1) {
      break;
    }
    if (decided) {
      overWaited += options.frameSeconds;
    } else {
      result.seconds += world.GetTime().DeltaTime();
    }
  }
  bot.Stop();
  result.playWallSeconds = since(playStart);
  result.upgrades = bot.Upgrades();
  result.sold = bot.HasSold();
  return result;
}

}  // namespace app
