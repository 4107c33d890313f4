// How well a bot plays: how fast it reacts and how steady its hand is, and the plain rules of thumb
// it plays by (when it goes to sell, what it keeps after an upgrade, how close it fights). The
// newcomer is the player of a first session; stronger players are other values of the same fields.
#pragma once

namespace app {

struct BotSkill {
  // Game seconds from what it sees to its thumb moving, and the spread of that delay.
  float reactionSeconds = 0.3f;
  float reactionJitter = 0.05f;
  // Spread of the stick's direction around where it means to go, degrees.
  float aimErrorDegrees = 6.0f;
  // A carriage this full goes to the sell pad, and leaves it once sold down to soldDownTo.
  int sellLoad = 40;
  int soldDownTo = 12;
  // Ore kept in the carriage after paying for an upgrade (the cargo is the vehicle's health).
  int keepOre = 10;
  // After its first sale it goes for the rival with at least this much cargo.
  int fightLoad = 20;
  // It stops this far from the rival and lets the gun work; a rival that wakes and comes within
  // defendDistance is fought at once (0: it is not, the player keeps to the plan).
  float fightDistance = 3.0f;
  float defendDistance = 0.0f;

  // A first session: the plan and nothing else, whatever the rival does meanwhile.
  static BotSkill Newcomer() { return {}; }
};

}  // namespace app
