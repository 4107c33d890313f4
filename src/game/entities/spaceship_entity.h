// SpaceshipEntity: a saucer with two rows of fire points. Each shot launches one projectile from every
// child of the shooter's "FirePointsB" (the projectile of weapon row 2) and then from every child of its
// "FirePointsA" (its own row's projectile); the tagged fire points are not used.
#pragma once

#include "game/entities/weapon_entity.h"

namespace game {

class SpaceshipEntity : public WeaponEntity {
 public:
  // The weapon row whose projectile the "FirePointsB" row fires.
  static constexpr int kSecondRowWeaponId = 2;

  void OnInit(const std::any& userData) override;
  void AttackTarget(Vehicle* atkTarget, float damageRatio) override;

  eng::Node* RPointsNode() const { return rPointsNode_; }
  eng::Node* BPointsNode() const { return bPointsNode_; }

 private:
  eng::Node* rPointsNode_ = nullptr;
  eng::Node* bPointsNode_ = nullptr;
};

}  // namespace game
