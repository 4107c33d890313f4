// Stone: a breakable stone placed in a level asset. A vehicle's drum breaks it (SpawnFragments): its
// collider goes off and FragCount waiting ore fragments appear inside its volume. Enabling the node
// makes it whole again. Its size is the node's local scale on x.
//
// A stone whose mStoneId names no StoneTable row is logged and taken out of the level when it starts.
#pragma once

#include "engine/core/component.h"

namespace eng {
class Collider;
}

namespace game {

class StoneTable;

class Stone : public eng::Component {
 public:
  int mStoneId = 0;

  bool Spawned() const { return spawned_; }
  // Stores the flag; the stone's collider is enabled exactly when it is false.
  void SetSpawned(bool spawned);
  const StoneTable* StoneData() const { return stoneData_; }

  // Breaks the stone: Spawned := true, then one fragment show per FragCount.
  void SpawnFragments();

  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  bool spawned_ = false;
  const StoneTable* stoneData_ = nullptr;
};

}  // namespace game
