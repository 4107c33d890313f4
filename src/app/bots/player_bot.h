// A bot that plays a level as a person does: it looks at what the screen shows (its vehicle, the
// stones, the rivals, the ore count and the upgrade button), makes up its mind, and after its
// reaction time moves its thumb (PointerHand: drags on the on-screen stick, taps on the HUD). It
// never calls into the game to act. How it plays is its BotSkill; the draws of its reaction time and
// aim come from its own seed.
//
// Plan: drive at the nearest ore, go to the sell pad when the carriage is full (a careful player
// keeps more than the strongest rival carries), pay for an upgrade when the ore covers it and still
// leaves skill.keepOre, and fight as its skill's rule says: a newcomer after its first sale, a
// stronger player when its cargo outlasts the rival's under fire. It drives at the rival and stops
// short of it, face to face, while the gun fires; an awake rival it should not fight is kept off by
// driving on, never by standing.
#pragma once

#include <random>
#include <vector>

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
  enum class Goal { None, Ore, Sell, Fight, Avoid };

  PlayerBot(eng::AppHost& host, BotSkill skill, unsigned seed);

  // The rival's time to fall under `me`'s fire over `me`'s time to fall under the rival's (cargo
  // over the damage rate the other deals): below 1 `me` wins a stand-up fight.
  static float FightOdds(const game::PlayerEntity& me, const game::PlayerEntity& rival);

  // The host's between-frames step, while a level is played.
  void BetweenFrames();
  // A tap at this screen point once the thumb is free (a button outside play); false while a tap
  // is under way.
  bool Tap(const eng::Vec2& screen);
  // A tap on open ground (the menu's map), as Tap; false too when no free spot is in sight.
  bool TapGround();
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
  // A way on that keeps off an awake rival: to ore beyond the vehicle, or out and round the rival.
  eng::Vec2 AwayFrom(const eng::Vec3& here, const eng::Vec3& rival, const std::vector<eng::Vec3>& ore);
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
