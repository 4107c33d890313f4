#include "level_plan.h"

#include <algorithm>
#include <cstdio>

namespace levelgen {
namespace {

// 0 at level 1, 1 at the last hand-planned level; past it the temper keeps growing, a hundredth a
// level, up to 1.2: a bolder temper wakes more of the rivals at once, and woken together they are the
// wall the levels past ten must not have.
float Tier(int level) {
  const float hand = static_cast<float>(kHandPlannedLevels - 1);
  const float t = static_cast<float>(level - 1) / hand;
  return t <= 1.0f ? t : std::min(1.2f, 1.0f + 0.01f * static_cast<float>(level - kHandPlannedLevels));
}

// Rivals grow bolder with the levels: faster, waking from farther, chasing longer.
RivalPlan Rival(int level, int playerLv, int weaponLv) {
  RivalPlan r;
  r.playerLv = playerLv;
  r.weaponLv = weaponLv;
  const float t = Tier(level);
  r.npcMoveSpeedScale = 0.4f + 0.3f * t;
  r.triggerDistance = 7.0f + 7.0f * t;
  r.attackRange = 7.0f + 6.0f * t;
  // Well inside the 5 m seek cone, so a rival that stops is in range and a fight ends.
  r.stopDistance = 3.5f - 1.0f * t;
  r.patrolRadius = 4.0f + 6.0f * t;
  return r;
}

// A rival slot of the curve: its upgrade level at the last hand-planned level (or when it joins),
// the level it joins at, and a step every kRivalGrowthPeriod levels, the slots' steps staggered so that
// some rival grows at nearly every level. The player's own start grows at the same pace (PlanCurve),
// so that the rivals stay about one level ahead of it and the levels get harder by their number,
// temper, map and blades rather than by a gap in strength.
// A slot's lead is the most upgrade levels it may be ahead of the player's start: two levels ahead,
// a rival outguns and outlasts the player, and several rivals a level ahead woken together are a wall.
struct RivalSlot {
  int startLv;
  int joins;
  int lead;
};
constexpr RivalSlot kRivalSlots[] = {{4, 10, 0}, {5, 10, 1}, {6, 10, 0}, {7, 10, 1}, {4, 16, 0}, {5, 26, 0}};
constexpr int kRivalGrowthPeriod = 4;

// Level 10's rivals, then the slots grow, each up to its lead over the player's start; a rival starts
// with half its upgrade level in carriage layers (its health), at least two.
std::vector<RivalPlan> CurveRivals(int level, int playerLv) {
  std::vector<RivalPlan> rivals;
  int slot = 0;
  for (const RivalSlot& s : kRivalSlots) {
    const int since = level - s.joins;
    if (since < 0) continue;
    const int stagger = (slot * 3) % kRivalGrowthPeriod;
    const int grown = s.startLv + (since > 0 ? (since + stagger) / kRivalGrowthPeriod : 0);
    const int lv = std::min({kMaxVehicleLevel, playerLv + s.lead, grown});
    rivals.push_back(Rival(level, lv, std::max(2, lv / 2)));
    ++slot;
  }
  return rivals;
}

// The levels after the hand-planned ones: every parameter grows a little from level 10's, none jumps.
void PlanCurve(LevelPlan& p) {
  const int k = p.number - kHandPlannedLevels;
  const float kf = static_cast<float>(k);
  // Large maps make large level files and long drives: the edge grows half a metre a level, to 85 m.
  p.mapSize = std::min(85.0f, 70.0f + 0.5f * kf);
  p.fieldCoverage = std::min(0.34f, 0.3f + 0.002f * kf);
  p.emptyStoneRatio = std::max(0.03f, 0.05f - 0.001f * kf);
  p.maxFieldCells = std::min(9, p.maxFieldCells);
  p.stoneKinds = {1, 2, 3, 4};
  p.playerLv = std::min(kMaxVehicleLevel, 5 + (k + 1) / kRivalGrowthPeriod);
  p.playerWeaponLv = std::min(6, 3 + k / 5);
  p.rivals = CurveRivals(p.number, p.playerLv);
  p.spinBlades = std::min(10, 4 + k / 3);
  p.limitTime = 300.0f + 5.0f * kf;
  p.reduceAreaDuration = 40.0f + 0.5f * kf;
}

// The hand-planned levels' remarks; a curve level's remark is made from its plan.
constexpr const char* kHandRemarks[kHandPlannedLevels] = {
    "Sandy Start: 30x30 m, gold boulders only, one sleepy rival on a short loop, sell pad beside the start",
    "Twin Dunes: 34x34 m, gold fields, a second rival patrols the far dune",
    "Emerald Gully: 38x38 m, the first emerald stones, tougher to grind and worth twice as much",
    "Digger Den: 42x42 m, one rival already drives a digger (vehicle level 3)",
    "Crossroads: 46x46 m, three rivals; hole brushes cut lanes that cross at the map centre",
    "Ruby Ridge: 50x50 m, ruby stones behind the emerald fields; rubies make the drum glow on early vehicles",
    "Iron Quarry: 54x54 m, a heavy-miner rival (vehicle level 6) guards the ruby field; the first spin blade turns "
    "where the lanes cross",
    "Four Winds: 58x58 m, four rivals start from the four corners, one a heavy miner; two spin blades",
    "Sapphire Deep: 64x64 m, sapphire stones, the hardest ore, in the far corner; three spin blades",
    "Crusher Canyon: 70x70 m, four rivals led by a heavy miner (vehicle level 6); four spin blades",
};

}  // namespace

LevelPlan PlanFor(int level, std::uint32_t seed) {
  LevelPlan p;
  p.number = level;
  p.seed = seed != 0 ? seed : 1000u + 7919u * static_cast<std::uint32_t>(level);
  static constexpr float kSizes[kHandPlannedLevels] = {30, 34, 38, 42, 46, 50, 54, 58, 64, 70};
  p.mapSize = kSizes[std::clamp(level, 1, kHandPlannedLevels) - 1];
  const float t = std::min(1.0f, Tier(level));
  p.fieldCoverage = 0.2f + 0.1f * t;
  p.emptyStoneRatio = 0.15f - 0.1f * t;
  p.maxFieldCells = 5 + level / 3;
  p.crossLanes = level >= 5;
  p.limitTime = level < kHandPlannedLevels ? 150.0f + 15.0f * static_cast<float>(level - 1) : 300.0f;
  p.reduceAreaDuration = level < kHandPlannedLevels ? 20.0f + 2.0f * static_cast<float>(level - 1) : 40.0f;
  if (level > kHandPlannedLevels) {
    PlanCurve(p);
    return p;
  }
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
      p.rivals = {Rival(9, 4, 2), Rival(9, 5, 2), Rival(9, 5, 2), Rival(9, 6, 3)};
      p.spinBlades = 3;
      break;
    default:
      p.stoneKinds = {1, 2, 3, 4};
      p.playerLv = 5;
      p.playerWeaponLv = 3;
      p.rivals = CurveRivals(10, p.playerLv);
      p.spinBlades = 4;
      break;
  }
  return p;
}

std::string LevelPlan::Name() const {
  char name[16];
  std::snprintf(name, sizeof name, "Level%02d", number);
  return name;
}

std::string LevelTableRow(const LevelPlan& p) {
  std::string remark;
  if (p.number <= kHandPlannedLevels) {
    remark = kHandRemarks[p.number - 1];
  } else {
    int strongest = 0;
    for (const RivalPlan& r : p.rivals) strongest = std::max(strongest, r.playerLv);
    char text[160];
    std::snprintf(text, sizeof text,
                  "Deep Vein %d: %.0fx%.0f m, all four ores, %zu rivals up to vehicle level %d, %d spin blades",
                  p.number - kHandPlannedLevels, p.mapSize, p.mapSize, p.rivals.size(), strongest, p.spinBlades);
    remark = text;
  }
  char row[320];
  std::snprintf(row, sizeof row, "\t%d\t%s\tMap_%s\t%s\t%.1f\t%.1f\n", p.number, remark.c_str(), p.Name().c_str(),
                p.Name().c_str(), p.limitTime, p.reduceAreaDuration);
  return row;
}

}  // namespace levelgen
