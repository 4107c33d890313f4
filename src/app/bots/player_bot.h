// A bot that plays a level as a person does: it looks at what the screen shows (its vehicle, the
// stones, the rivals, the ore count and the upgrade button), makes up its mind, and after its
// reaction time moves its thumb (PointerHand: drags on the on-screen stick, taps on the HUD). It
// never calls into the game to act. How it plays is its BotSkill; the draws of its reaction time and
// aim come from its own seed.
//
// Plan: drive at the nearest ore, go to the sell pad when the carriage is full, pay for an upgrade
// when the ore covers it and still leaves skill.keepOre, and after the first sale (or when an awake
// rival comes close) drive at the rival and stop short of it, face to face, while the gun fires.
#pragma once

#include <random>

#include "app/bots/bot_skill.h"
#include "app/bots/pointer_hand.h"
#include "engine/core/math.h"

namespace eng {
class AppHost;
}

namespace game {
class LevelEntity;
class PlayerEntity;
}  // namespace game

namespace app {

class PlayerBot {
 public:
  enum class Goal { None, Ore, Sell, Fight };

  PlayerBot(eng::AppHost& host, BotSkill skill, unsigned seed);

  // The host's between-frames step, while a level is played.
  void BetweenFrames();
  // The level is over: the thumb lets go.
  void Stop() { hand_.Lift(); }

  Goal CurrentGoal() const { return goal_; }
  int Upgrades() const { return upgrades_; }
  bool HasSold() const { return sold_; }

 private:
  struct Decision {
    eng::Vec2 stick{0.0f};
    bool upgrade = false;
  };

  Decision Look(game::LevelEntity& level, game::PlayerEntity& me);
  eng::Vec2 StickTowards(const eng::Vec3& from, const eng::Vec3& to);
  bool UpgradeButton(eng::Vec2& screen) const;
  float NextReaction();

  eng::AppHost& host_;
  BotSkill skill_;
  std::mt19937 random_;
  PointerHand hand_;
  float clock_ = 0.0f;  // game seconds this bot has played
  float actAt_ = -1.0f;
  Decision pending_;
  Goal goal_ = Goal::None;
  bool selling_ = false;
  bool sold_ = false;
  int upgrades_ = 0;
  int lastLoad_ = 0;
  eng::Vec3 lastPosition_{0.0f};
  float stuckFor_ = 0.0f;
  float sidestepLeft_ = 0.0f;
};

}  // namespace app
