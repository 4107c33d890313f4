// Bots shop between levels as players do: a match that comes through the menu taps the shop
// button, the head start, the dialog's confirm and the shop's close button, then the map. Each
// case is a short match (drawing off, a few game seconds of play): what it shows is on the vehicle
// when play begins and in the shop's spending counter.
#include <gtest/gtest.h>

#include <string>

#include "app/bots/bot_match.h"
#include "build_settings.h"
#include "game/progress/shop_goods.h"
#include "support/temp_folder.h"

namespace {

app::BotMatchResult ShortMatch(const app::BotSkill& skill, app::BotMatchOptions::Entry entry, int money,
                               const std::string& tag) {
  testing_support::TempFolder data("_shop_" + tag);
  app::BotMatchOptions options;
  options.dataDir = data.Root();
  options.assetsRoot = std::string(build_settings::kSourceDir) + "/assets";
  options.level = 2;
  options.skill = skill;
  options.seed = 7;
  options.playSeed = 7;
  options.startMoney = money;
  options.entry = entry;
  options.host.headless = true;
  options.host.width = 90;
  options.host.height = 160;
  options.host.targetFrameRate = 0;
  options.host.draw = false;
  options.frameSeconds = 0.05f;
  options.timeLimit = 2.0f;
  return app::PlayBotMatch(options);
}

TEST(ShopBot, BuysTheHeadStartFromTheMenuWhenItShopsAndCanPay) {
  using Entry = app::BotMatchOptions::Entry;
  constexpr int kPrice = game::ShopGoods::kHeadStartPrice;
  const app::BotMatchResult plain = ShortMatch(app::BotSkill::Newcomer(), Entry::Shortcut, 200, "plain");
  ASSERT_TRUE(plain.started);
  const int spawnLevel = plain.record.startUpgradeLevel;

  struct Case {
    const char* name;
    app::BotSkill skill;
    int money;
    int spent;        // what the shop took
    int levelsAhead;  // the vehicle's level at the start over the spawn's
  };
  const Case cases[] = {
      {"average, with money", app::BotSkill::Average(), 200, kPrice, 1},
      {"strong, the exact price", app::BotSkill::Strong(), kPrice, kPrice, 1},
      {"strong, a coin short", app::BotSkill::Strong(), kPrice - 1, 0, 0},
      {"newcomer, with money", app::BotSkill::Newcomer(), 200, 0, 0},
  };
  int i = 0;
  for (const Case& c : cases) {
    const app::BotMatchResult r = ShortMatch(c.skill, Entry::Menu, c.money, std::to_string(i++));
    SCOPED_TRACE(std::string(c.name) + ": " + r.Describe());
    ASSERT_TRUE(r.started) << "the menu's tap never started the level";
    EXPECT_EQ(r.record.startMoney, c.money);
    EXPECT_EQ(r.record.moneySpent, c.spent);
    // Seen when play begins, the head start is the vehicle's level, not an upgrade bought in play.
    EXPECT_EQ(r.record.startUpgradeLevel, spawnLevel + c.levelsAhead);
  }
}

}  // namespace
