// One level played by a PlayerBot on the real launcher and host, from a fresh start of the game on
// `dataDir`. The level comes up through the developer's --play-level shortcut, without the menu's
// tap, or through the menu as between levels: the stored game level is set before the menu shows
// it, and the bot taps its way in (MenuRoute: the shop first when its skill buys there). The bot
// plays it, and the match ends when the level is decided and the bot has claimed the result
// screen's reward, or when the game time runs out. The host's options (headless, size, drawing) and
// the length of a frame are the caller's: a long run of matches takes long frames on the virtual
// clock with drawing off. The play's record comes from what a PlayWatcher saw.
#pragma once

#include <string>

#include "app/bots/bot_skill.h"
#include "app/bots/play_record.h"
#include "engine/platform/host_options.h"
#include "framework/base/framework_context.h"

namespace app {

struct BotMatchOptions {
  enum class Entry { Shortcut, Menu };

  std::string dataDir;
  fw::ResourceMode mode = fw::ResourceMode::DevResources;
  std::string assetsRoot;
  int level = 1;
  BotSkill skill{};
  unsigned seed = 1;      // the bot's own draws (reaction, aim)
  unsigned playSeed = 0;  // the seed of the world's random source for this play
  int startMoney = -1;    // >= 0: the stored money set once the menu is up
  Entry entry = Entry::Shortcut;
  eng::HostOptions host{};
  float frameSeconds = 0.05f;  // game seconds a frame
  float timeLimit = 120.0f;    // game seconds of play
  float loadLimit = 60.0f;     // game seconds until play starts, and from the end of play to the menu
  // The sun's shadow map is most of a drawn headless frame and nothing the bot looks at.
  bool shadows = true;
};

struct BotMatchResult {
  bool started = false;  // play began
  bool won = false;
  bool lost = false;  // the bot's vehicle was destroyed
  int endMoney = 0;
  PlayRecord record;
  std::string Describe() const { return record.Describe(); }
};

BotMatchResult PlayBotMatch(const BotMatchOptions& options);

}  // namespace app
