#include "level_plan.h"

#include <cstdio>

namespace levelgen {
namespace {

// Rivals grow bolder with the levels: faster, waking from farther, chasing longer.
RivalPlan Rival(int level, int playerLv, int weaponLv) {
  RivalPlan r;
  r.playerLv = playerLv;
  r.weaponLv = weaponLv;
  const float t = static_cast<float>(level - 1) / static_cast<float>(kLevelCount - 1);
  r.npcMoveSpeedScale = 0.4f + 0.3f * t;
  r.triggerDistance = 7.0f + 7.0f * t;
  r.attackRange = 7.0f + 6.0f * t;
  // Well inside the 5 m seek cone, so a rival that stops is in range and a fight ends.
  r.stopDistance = 3.5f - 1.0f * t;
  r.patrolRadius = 4.0f + 6.0f * t;
  return r;
}

}  // namespace

std::string LevelPlan::Name() const {
  char name[16];
  std::snprintf(name, sizeof name, "Level%02d", number);
  return name;
}

LevelPlan PlanFor(int level, std::uint32_t seed) {
  LevelPlan p;
  p.number = level;
  p.seed = seed != 0 ? seed : 1000u + 7919u * static_cast<std::uint32_t>(level);
  static constexpr float kSizes[kLevelCount] = {30, 34, 38, 42, 46, 50, 54, 58, 64, 70};
  p.mapSize = kSizes[(level - 1) % kLevelCount];
  const float t = static_cast<float>(level - 1) / static_cast<float>(kLevelCount - 1);
  p.fieldCoverage = 0.2f + 0.1f * t;
  p.emptyStoneRatio = 0.15f - 0.1f * t;
  p.maxFieldCells = 5 + level / 3;
  p.crossLanes = level >= 5;
  switch (level) {
    case 1:
      // A gentle start: gold only, one sleepy rival on a short loop far from the start. It dozes along
      // its loop at a crawl and wakes only when hit or when the player drives up close; awake, it
      // lets two seconds pass before its first shot and shoots half as often as a rival of its level
      // elsewhere, so a newcomer who has gathered some ore wins the fight.
      p.stoneKinds = {1};
      p.rivals = {Rival(1, 1, 1)};
      p.rivals[0].npcMoveSpeedScale = 0.3f;
      p.rivals[0].triggerDistance = 4.0f;
      p.rivals[0].attackRange = 6.0f;
      p.rivals[0].patrolRadius = 3.0f;
      p.rivals[0].patrolAsleep = true;
      p.rivals[0].fireDelay = 2.0f;
      p.rivals[0].fireIntervalScale = 2.0f;
      break;
    case 2:
      p.stoneKinds = {1};
      p.rivals = {Rival(2, 1, 1), Rival(2, 1, 1)};
      break;
    case 3:
      p.stoneKinds = {1, 2};
      p.rivals = {Rival(3, 1, 1), Rival(3, 2, 1)};
      break;
    case 4:
      p.stoneKinds = {1, 2};
      p.playerLv = 2;
      p.rivals = {Rival(4, 1, 1), Rival(4, 3, 2)};
      break;
    case 5:
      p.stoneKinds = {1, 2};
      p.playerLv = 2;
      p.playerWeaponLv = 2;
      p.rivals = {Rival(5, 2, 1), Rival(5, 3, 2), Rival(5, 3, 1)};
      break;
    case 6:
      p.stoneKinds = {1, 2, 3};
      p.playerLv = 3;
      p.playerWeaponLv = 2;
      p.rivals = {Rival(6, 2, 2), Rival(6, 3, 2), Rival(6, 4, 2)};
      break;
    case 7:
      p.stoneKinds = {1, 2, 3};
      p.playerLv = 3;
      p.playerWeaponLv = 2;
      p.rivals = {Rival(7, 3, 2), Rival(7, 4, 2), Rival(7, 6, 3)};
      p.spinBlades = 1;
      break;
    case 8:
      p.stoneKinds = {1, 2, 3};
      p.playerLv = 4;
      p.playerWeaponLv = 2;
      // The corner rivals are never weaker than the heavy miner of level 7.
      p.rivals = {Rival(8, 3, 2), Rival(8, 4, 2), Rival(8, 5, 2), Rival(8, 6, 2)};
      p.rivalsInCorners = true;
      p.spinBlades = 2;
      break;
    case 9:
      p.stoneKinds = {1, 2, 3, 4};
      p.playerLv = 4;
      p.playerWeaponLv = 3;
      p.rivals = {Rival(9, 4, 2), Rival(9, 5, 3), Rival(9, 6, 2), Rival(9, 6, 3)};
      p.spinBlades = 3;
      break;
    default:
      p.stoneKinds = {1, 2, 3, 4};
      p.playerLv = 5;
      p.playerWeaponLv = 3;
      p.rivals = {Rival(10, 4, 2), Rival(10, 5, 3), Rival(10, 6, 3), Rival(10, 7, 4), Rival(10, 9, 4)};
      p.spinBlades = 4;
      break;
  }
  return p;
}

}  // namespace levelgen
