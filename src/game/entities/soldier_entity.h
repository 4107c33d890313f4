// SoldierEntity: a gunner whose every shot also sets the "Fire" trigger of the animator on its node, so
// the firing clip plays once and the soldier returns to its idle clip.
#pragma once

#include "game/entities/weapon_entity.h"

namespace eng {
class Animator;
}

namespace game {

class SoldierEntity : public WeaponEntity {
 public:
  static constexpr const char* kFireTrigger = "Fire";

  void OnInit(const std::any& userData) override;
  void AttackTarget(Vehicle* atkTarget, float damageRatio) override;

  eng::Animator* AnimCtrl() const { return animCtrl_; }

 private:
  eng::Animator* animCtrl_ = nullptr;
};

}  // namespace game
