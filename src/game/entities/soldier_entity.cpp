/*
 * Adds a firing animation to the base weapon: OnInit looks up the animator once, and AttackTarget
 * runs the base shot before setting the trigger. Without an animator the shot goes ahead
 * unanimated.
 */
#include "game/entities/soldier_entity.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"

namespace game {

void SoldierEntity::OnInit(const std::any& userData) {
  WeaponEntity::OnInit(userData);
  animCtrl_ = GetNode().GetComponentInChildren<eng::Animator>(true);
  if (!animCtrl_) eng::Log::Warning("Soldier weapon '{}' has no Animator: it fires without moving.", GetNode().Name());
}

void SoldierEntity::AttackTarget(Vehicle* atkTarget, float damageRatio) {
  WeaponEntity::AttackTarget(atkTarget, damageRatio);
  if (animCtrl_) animCtrl_->SetTrigger(kFireTrigger);
}

}  // namespace game
