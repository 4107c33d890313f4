// One level played by a PlayerBot on the real launcher and host, from a fresh start of the game on
// `dataDir`: the developer's --play-level shortcut brings the level up without the menu's tap, the
// bot plays it, and the match ends at the result screen or when the game time runs out. The host's
// options (headless, size, and whether frames are drawn) and the length of a frame are the caller's:
// a long run of matches takes few, long frames on the virtual clock.
#pragma once

#include <string>

#include "app/bots/bot_skill.h"
#include "engine/platform/host_options.h"
#include "framework/base/framework_context.h"

namespace app {

struct BotMatchOptions {
  std::string dataDir;
  fw::ResourceMode mode = fw::ResourceMode::DevResources;
  std::string assetsRoot;
  int level = 1;
  BotSkill skill{};
  unsigned seed = 1;
  eng::HostOptions host{};
  float frameSeconds = 0.05f;  // game seconds a frame
  float timeLimit = 120.0f;    // game seconds of play
  float loadLimit = 60.0f;     // game seconds until play starts
  // The sun's shadow map is most of a headless frame's drawing and nothing the bot looks at.
  bool shadows = true;
};

struct BotMatchResult {
  bool started = false;  // play began
  bool won = false;
  bool lost = false;     // the bot's vehicle was destroyed
  float seconds = 0.0f;  // game seconds of play
  int upgrades = 0;
  bool sold = false;
  double loadWallSeconds = 0.0;  // wall clock from the host's start to play
  double playWallSeconds = 0.0;
  std::string Describe() const;
};

BotMatchResult PlayBotMatch(const BotMatchOptions& options);

}  // namespace app
