// How well a bot plays: how fast it reacts and how steady its hand is, and the rules of thumb it
// plays by (when it goes to sell, what it keeps, when and how close it fights, whether it shops). The three presets are
// the strengths the simulator compares: a first session, a player who has the hang of it, and a
// player who weighs each fight.
#pragma once

namespace app {

struct BotSkill {
  enum class FightRule {
    // After its first sale, with at least fightLoad in the carriage, whatever the rival has.
    AfterFirstSale,
    // When its cargo lasts longer under the rival's fire than the rival's under its own, by
    // fightMargin (cargo over the damage rate each side deals).
    TimeToKill,
  };

  // Game seconds from what it sees to its thumb moving, and the spread of that delay.
  float reactionSeconds = 0.3f;
  float reactionJitter = 0.05f;
  // Spread of the stick's direction around where it means to go, degrees.
  float aimErrorDegrees = 6.0f;
  // A carriage this full goes to the sell pad, and leaves it once sold down to soldDownTo.
  int sellLoad = 40;
  int soldDownTo = 12;
  // While rivals remain it never sells below the strongest one's cargo plus this (the cargo is the
  // vehicle's health); negative: it pays no heed to the rivals when it sells.
  int healthReserve = -1;
  // Ore kept in the carriage after paying for an upgrade.
  int keepOre = 10;
  FightRule fightRule = FightRule::AfterFirstSale;
  int fightLoad = 20;
  // TimeToKill: it fights when the rival's time to fall is at most this share of its own.
  float fightMargin = 1.0f;
  // It stops this far from the rival and lets the gun work; a rival that wakes and comes within
  // defendDistance is fought at once (0: it is not, the player keeps to the plan).
  float fightDistance = 3.0f;
  float defendDistance = 0.0f;
  // An awake rival it should not fight, this close, is kept at a distance: it drives on to ore away
  // from it, or round it, never standing (0: it does not look out for rivals).
  float avoidDistance = 0.0f;
  // After this many game seconds of play it takes the nearest rival on whatever the odds (0: never).
  float allInAfter = 0.0f;
  // Between levels, with the money for it, it buys the shop's head start from the menu (a first
  // session does not look into the shop).
  bool buysHeadStart = false;

  // A first session: the plan and nothing else, whatever the rival does meanwhile.
  static BotSkill Newcomer() { return {}; }
  static BotSkill Average() {
    BotSkill s;
    s.reactionSeconds = 0.25f;
    s.reactionJitter = 0.04f;
    s.aimErrorDegrees = 4.0f;
    s.sellLoad = 40;
    s.soldDownTo = 15;
    s.healthReserve = 0;
    s.fightRule = FightRule::TimeToKill;
    s.fightMargin = 1.0f;
    s.defendDistance = 6.0f;
    s.avoidDistance = 8.0f;
    s.allInAfter = 150.0f;
    s.buysHeadStart = true;
    return s;
  }
  // The autopilot's player: quick and steady, keeps its stack above the rivals', upgrades as soon as
  // the ore allows, and picks fights it wins.
  static BotSkill Strong() {
    BotSkill s;
    s.reactionSeconds = 0.18f;
    s.reactionJitter = 0.03f;
    s.aimErrorDegrees = 2.0f;
    s.sellLoad = 60;
    s.soldDownTo = 30;
    s.healthReserve = 10;
    s.keepOre = 8;
    s.fightRule = FightRule::TimeToKill;
    s.fightMargin = 0.8f;
    s.fightDistance = 3.5f;
    s.defendDistance = 7.0f;
    s.avoidDistance = 10.0f;
    s.allInAfter = 100.0f;
    s.buysHeadStart = true;
    return s;
  }
};

}  // namespace app
