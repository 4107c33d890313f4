// PlayerData: a vehicle spawn point placed in a level map. The level shows one vehicle per spawn
// point; the vehicle reads whose it is, its starting level and cargo, and a rival's driving settings
// from here.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class PlayerData : public eng::Component {
 public:
  bool isLocalPlayer = false;
  int weaponLv = 0;  // full carriage layers the vehicle starts with
  int playerLv = 1;  // starting upgrade level, an UpgradeTable row id
  // (StoneTable row id, weight) of the starting ore; sorted by weight, ascending, when the point starts.
  std::vector<eng::Vec2i> stoneRandomInfo;
  float npcMoveSpeedScale = 0.5f;
  float attackRange = 10.0f;        // a rival chases the player within this distance
  float triggerDistance = 10.0f;    // a rival wakes when the player comes this close
  float stopDistance = 5.0f;        // a chasing rival stops this far from the player and only turns
  std::vector<eng::Vec3> movePath;  // a rival's patrol points, world coordinates
  // A sleepy rival: it walks its patrol path while asleep instead of standing still, and once
  // provoked it holds its fire for npcFireDelay seconds and then fires npcFireIntervalScale times
  // as seldom as its upgrade row says.
  bool npcPatrolAsleep = false;
  float npcFireDelay = 0.0f;
  float npcFireIntervalScale = 1.0f;

  int WeightSum() const { return weightSum_; }

  void Start() override;
  // Sorts the stone kinds by weight and sums the weights (done at start; again after a change).
  void PrepareStoneRandomInfo();
  // A StoneTable row id drawn by weight from the world's random source; 1 without any stone kind.
  int GetRandomStoneId();

 private:
  int weightSum_ = 0;
};

}  // namespace game
