// BulletEntity: a homing projectile. Every frame (game time) it turns towards its target's weapon point
// (at once when it is near, so it cannot circle it) and flies forward; when its step passes within 0.5
// units of that point the projectile hits (runs "OnHitTarget" with the target, the
// damage ratio and its own position) and hides. A target that is hidden or gone, or a flight longer
// than lifeTimeMax, hides it without a hit. It ends exactly once per show.
//
// Show parameters (all needed): "AtkTarget" (Vehicle*), "MoveSpeed" (float, units per second),
// "DamageRatio" (float), "OnHitTarget" (BulletHitCallback), and the placement keys.
#pragma once

#include "engine/core/ref.h"
#include "game/entities/entity_base.h"
#include "game/entities/weapon_entity.h"

namespace game {

class Vehicle;

class BulletEntity : public EntityBase {
 public:
  static constexpr float kHitDistance = 0.5f;
  // Within this many turning radii (moveSpeed / rotateSmooth) of its aim a projectile flies straight at it.
  static constexpr float kStraightRadii = 2.0f;

  // Tuning, set on the template.
  float lifeTimeMax = 5.0f;
  float rotateSmooth = 10.0f;

  void OnShow(const std::any& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnHide(bool isShutdown, const std::any& userData) override;
  // Ends the flight: with isCollision the hit callback runs first.
  void OnHitTarget(bool isCollision);

  // The target while it is still the shown entity it was at this projectile's show; null otherwise.
  Vehicle* AtkTarget() const;
  float LifeTimer() const { return lifeTimer_; }
  float MoveSpeed() const { return moveSpeed_; }
  float AtkRatio() const { return atkRatio_; }
  bool IsHit() const { return isHit_; }

 private:
  eng::Ref<Vehicle> atkTarget_;
  int atkTargetId_ = 0;
  float lifeTimer_ = 0.0f;
  float moveSpeed_ = 0.0f;
  float atkRatio_ = 0.0f;
  BulletHitCallback mHitTargetCallback_;
  bool isHit_ = true;
};

}  // namespace game
