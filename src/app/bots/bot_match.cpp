/*
 * Runs one match as two loops over a shared frame step. The first steps the host until the game
 * procedure is current, putting the level and the money in place on the way and noting the
 * balance. The second steps the play, feeds the PlayWatcher that fills the record, and taps the
 * claim button once the level is over. Both read the game through its globals, which may be null,
 * so the helpers answer null, false or 0 then. The money sums come last, from readings taken
 * before and after.
 */
#include "app/bots/bot_match.h"

#include <chrono>
#include <optional>

#include "app/bots/menu_route.h"
#include "app/bots/player_bot.h"
#include "app/game_launcher.h"
#include "app/player_io.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/platform/app_host.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "framework/ui_form/ui_form.h"
#include "framework/ui_form/ui_manager.h"
#include "game/core/fsm_extension.h"
#include "game/core/gf.h"
#include "game/procedures/change_scene_procedure.h"
#include "game/procedures/game_over_procedure.h"
#include "game/procedures/game_procedure.h"
#include "game/procedures/menu_procedure.h"
#include "game/progress/shop.h"
#include "game/progress/user_data_component.h"
#include "game/vehicles/player_entity.h"
#include "game/world/level_entity.h"

namespace app {
namespace {

double Since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Null is a fine answer here: callers only dynamic_cast it, and a cast of null is null again.
fw::ProcedureBase* Current() {
  return game::GF::Fsm ? game::FsmExtension::GetCurrentProcedure(*game::GF::Fsm) : nullptr;
}

// The result screen's claim button, where a thumb taps it.
bool ClaimButton(eng::Vec2& screen) {
  auto* over = dynamic_cast<game::GameOverProcedure*>(Current());
  fw::UIForm* form = over && game::GF::UI ? game::GF::UI->GetUIForm(over->GameOverViewId()) : nullptr;
  if (!form) return false;
  for (eng::Button* button : form->GetNode().GetComponentsInChildren<eng::Button>()) {
    if (button->GetNode().CompareTag("CLAIM") && button->IsInteractable())
      return ScreenPointOf(button->GetNode(), screen);
  }
  return false;
}

int Money() { return game::GF::UserData ? game::GF::UserData->MONEY() : 0; }

}  // namespace

// A return before play begins leaves `started` false and the outcome NotStarted, which tells a
// failed load from a lost level.
BotMatchResult PlayBotMatch(const BotMatchOptions& options) {
  BotMatchResult result;
  PlayRecord& record = result.record;
  const auto start = std::chrono::steady_clock::now();
  eng::AppHost host(options.host);
  if (!host.Start()) {
    eng::Log::Error("Bot match: the host did not start.");
    return result;
  }
  GameLaunch launch{options.dataDir, options.mode, options.assetsRoot, 0, ""};
  const bool viaMenu = options.entry == BotMatchOptions::Entry::Menu;
  // Only the shortcut names its level here; the menu entry writes it to the stored game level in
  // the loading loop.
  if (!viaMenu) launch.playLevel.level = options.level;
  launch.seed = options.playSeed;
  GameLauncher launcher(host, launch);
  if (!launcher.Start()) return result;
  PlayerBot bot(host, options.skill, options.seed);
  std::optional<MenuRoute> route;
  if (viaMenu) route.emplace(bot, options.skill.buysHeadStart, options.skill.reactionSeconds);
  auto frame = [&] {
    // The order matters: a tap the route asks for reaches the bot's hand before the bot steps that
    // hand, all between the same two frames. False means the host did not run the frame.
    return host.RunFrames(1, options.frameSeconds, [&] {
      launcher.BetweenFrames();
      if (route) route->BetweenFrames(host.GetWorld().GetTime().DeltaTime());
      bot.BetweenFrames();
    }) == 1;
  };

  bool levelSet = !viaMenu;
  // A negative amount keeps the stored balance, so there is nothing left to set; 0 is a real
  // amount.
  bool moneySet = options.startMoney < 0;
  bool counted = false;  // the money and the shop's spending before the bot touches anything
  int spentBefore = 0;
  float waited = 0.0f;
  // The limit counts game time, not wall time: by default 60 s at 0.05 s a frame, about 1200
  // frames.
  while (waited < options.loadLimit && !dynamic_cast<game::GameProcedure*>(Current())) {
    // As the shortcut does: after the preload's daily reset and before the menu picks its level.
    if (!levelSet && game::GF::UserData && dynamic_cast<game::ChangeSceneProcedure*>(Current())) {
      game::GF::UserData->SetGAME_LEVEL(options.level);
      levelSet = true;
    }
    // Once the menu is up, the store and the tables behind the money are loaded.
    if (game::GF::UserData && dynamic_cast<game::MenuProcedure*>(Current())) {
      if (!moneySet) {
        game::GF::UserData->SetMONEY(options.startMoney);
        moneySet = true;
      }
      // Read after the set amount is in and before the next frame lets the route tap the shop, so
      // purchases count as spending.
      if (!counted) {
        record.startMoney = Money();
        spentBefore = game::Shop::Spent();
        counted = true;
      }
    }
    if (!frame()) return result;
    waited += options.frameSeconds;
  }
  if (!dynamic_cast<game::GameProcedure*>(Current())) return result;
  result.started = true;
  // Its way in is done; back on the menu after the level it must not tap into another.
  route.reset();
  // The loop never saw the menu, so the balance is taken now.
  if (!counted) {
    record.startMoney = Money();
    spentBefore = game::Shop::Spent();
  }
  record.loadWallSeconds = Since(start);
  const auto playStart = std::chrono::steady_clock::now();
  if (!options.shadows) {
    if (eng::Light* sun = eng::RenderSystem::Of(host.GetWorld()).MainLight()) sun->SetShadows(false);
  }

  eng::World& world = host.GetWorld();
  PlayWatcher watcher(record);
  bool decided = false;
  float overWaited = 0.0f;
  bool claimed = false;
  // `overWaited` stays at 0 until the level is decided; until then `timeLimit` bounds the play.
  while (overWaited < options.loadLimit) {
    game::LevelEntity* level = game::LevelEntity::Instance();
    if (!decided && record.gameSeconds >= options.timeLimit) {
      record.outcome = PlayRecord::Outcome::TimeOut;
      record.reason = "the time ran out";
      break;
    }
    if (auto* over = dynamic_cast<game::GameOverProcedure*>(Current())) {
      // NotStarted doubles as "not yet known", so the result is taken once.
      if (record.outcome == PlayRecord::Outcome::NotStarted) {
        record.outcome = over->IsWin() ? PlayRecord::Outcome::Won : PlayRecord::Outcome::Lost;
      }
      eng::Vec2 claim;
      // Tap refuses while an earlier tap is under way; `claimed` then stays false and the next
      // pass tries again.
      if (!claimed && ClaimButton(claim)) claimed = bot.Tap(claim);
    } else if (claimed && dynamic_cast<game::MenuProcedure*>(Current())) {
      break;
    }
    if (!decided && level && level->IsGameOver()) {
      decided = true;
      // A zero step, since the last frame's time is already counted. PlayerDestroyed acts once, so
      // calling it after Observe adds nothing twice.
      watcher.Observe(*level, 0.0f);
      if (level->Player() == nullptr || level->Player()->Destroyed()) watcher.PlayerDestroyed();
      record.wallSeconds = Since(playStart);
    }
    if (!frame()) break;
    if (decided) {
      overWaited += options.frameSeconds;
    } else if (level && level == game::LevelEntity::Instance()) {
      watcher.Observe(*level, world.GetTime().DeltaTime());
    }
  }
  bot.Stop();
  if (!decided) record.wallSeconds = Since(playStart);
  if (record.outcome == PlayRecord::Outcome::Won) {
    record.reason = "every rival destroyed";
  } else if (record.outcome == PlayRecord::Outcome::Lost) {
    // The killer's level stays -1 unless the watcher saw a rival fire.
    record.reason = record.killerLevel >= 0 ? "destroyed by a rival" : "destroyed with no rival firing";
  }
  record.moneySpent = game::Shop::Spent() - spentBefore;
  // Spending is added back to the change in balance: from 100 to 150 with 30 spent, 80 was earned.
  record.moneyEarned = Money() - record.startMoney + record.moneySpent;
  result.endMoney = Money();
  result.won = record.Won();
  result.lost = record.outcome == PlayRecord::Outcome::Lost;
  return result;
}

}  // namespace app
