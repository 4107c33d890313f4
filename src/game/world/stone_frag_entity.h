// StoneFragEntity: one ore fragment. It is always in one of three states:
//   waiting   (in a broken stone)  kinematic body, collider on as a trigger
//   loose     (a free body)        simulated body, collider on and solid
//   collected (in a carriage)      kinematic body, collider off (trigger flag set)
// A drum tagged "Grind" that stays in a waiting fragment pops it up (ActiveFrag); a loose fragment
// becomes collectable itemCollectableCD seconds of game time later.
//
// Show parameters: "StoneData" (const StoneTable*, needed), "IsCollected" (bool), "OnAfterShow"
// (StoneFragCallback), and those of SampleEntity.
#pragma once

#include <utility>

#include "engine/core/math.h"
#include "game/entities/sample_entity.h"

namespace eng {
class Collider;
class RigidBody;
}  // namespace eng

namespace game {

class StoneTable;

class StoneFragEntity : public SampleEntity {
 public:
  eng::Vec2 expPowerRange{4.0f, 6.0f};  // (min, max) upward speed when a drum touches it
  float itemCollectableCD = 1.0f;
  float activeTime = 0.0f;  // game time of the last activation
  eng::RigidBody* rbody = nullptr;
  eng::Collider* boxCollider = nullptr;
  const StoneTable* stoneData = nullptr;

  float StoneHardness() const;
  int RewardCoins() const;
  bool IsCollected() const { return isCollected_; }
  // Stores the flag; the collider is enabled exactly when it is false.
  void SetIsCollected(bool collected);

  void OnInit(const std::any& userData) override;
  void OnShow(const std::any& userData) override;

  // A loose body with `force` added as an instant velocity change, at its stone's fragment size.
  void ActiveFrag(const eng::Vec3& force);
  // The same from any state, keeping the scale.
  void ExplosionForce(const eng::Vec3& force);
  bool CheckCollectable() const;
  void OnCollected();

  // Contact with a grinding drum.
  void OnTriggerStay(eng::Collider& other) override;

  // A sold fragment carries its price on the flight to the sell point: the landing takes it, and a hide
  // before the landing (the level ending mid-sale) pays it, so no sold ore goes unpaid.
  void SetSaleReward(int reward) { saleReward_ = reward; }
  int TakeSaleReward() { return std::exchange(saleReward_, 0); }
  void OnHide(bool isShutdown, const std::any& userData) override;

 private:
  bool isCollected_ = false;
  int saleReward_ = 0;
};

}  // namespace game
