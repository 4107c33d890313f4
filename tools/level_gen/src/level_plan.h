// What makes one level harder than the one before: the map's size, the stone kinds and how densely
// they lie, the player's start, the rivals' number, strength and temper, and the spin blades. A plan is pure data; the
// layout (level_layout.h) turns it and a seed into a node tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace levelgen {

struct RivalPlan {
  int playerLv = 1;  // upgrade level, a row of UpgradeTable
  int weaponLv = 1;  // full carriage layers at the start (the cargo is the rival's health)
  float npcMoveSpeedScale = 0.5f;
  float triggerDistance = 10.0f;  // how near the player must come to wake it
  float attackRange = 10.0f;      // how near the player must be for a chase
  float stopDistance = 5.0f;
  float patrolRadius = 6.0f;  // half the size of its patrol loop
  // A sleepy rival patrols while asleep, holds its fire this long once provoked, and fires this many
  // times as seldom as its upgrade row says.
  bool patrolAsleep = false;
  float fireDelay = 0.0f;
  float fireIntervalScale = 1.0f;
};

struct LevelPlan {
  int number = 1;
  std::uint32_t seed = 1;
  float mapSize = 30.0f;         // the playable square's edge, metres
  std::vector<int> stoneKinds;   // StoneTable ids, softest first; harder kinds lie farther out
  float fieldCoverage = 0.2f;    // share of the map covered by stone fields
  float emptyStoneRatio = 0.1f;  // share of a field's grid cells left without a stone
  int maxFieldCells = 5;         // largest field edge, in stones
  bool crossLanes = false;       // hole-brush lanes crossing at the centre
  int playerLv = 1;
  int playerWeaponLv = 1;
  std::vector<RivalPlan> rivals;
  bool rivalsInCorners = false;  // the rivals start from the map's corners
  int spinBlades = 0;            // spin-blade hazards; the first stands where the lanes cross

  float limitTime = 150.0f;          // LevelTable: seconds of play
  float reduceAreaDuration = 20.0f;  // LevelTable

  std::string Name() const;  // "Level01"
};

// The first levels are planned one by one, each adding one idea; the levels after them follow a curve
// that grows every parameter a little per level, up to bounds that keep a level's file and its play
// in reason (map edge, rivals, upgrade levels, blades).
constexpr int kHandPlannedLevels = 10;
// How many levels the game ships; level_gen --count N makes others.
constexpr int kShippedLevels = 30;
// The most levels the tool makes (file names have room for three digits).
constexpr int kMaxLevels = 999;
constexpr int kMaxVehicleLevel = 10;  // UpgradeTable's last row

// The plan of level 1..kMaxLevels with its default seed, or with `seed` when it is not 0.
LevelPlan PlanFor(int level, std::uint32_t seed = 0);

// The level's LevelTable row (tab-separated, its first cell empty) and its time limit.
std::string LevelTableRow(const LevelPlan& plan);

}  // namespace levelgen
