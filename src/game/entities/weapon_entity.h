// WeaponEntity: the weapon mounted on a vehicle's weapon point. The vehicle decides when to shoot and at
// whom (Fire, CancelAim); the weapon turns its aim solver towards the target's weapon point, shows homing
// projectiles from its fire points, and when one reaches the target plays the hit sound and effect and
// damages the target, telling its owner when that destroyed it. It also flashes its emission colour
// when its vehicle is hit (Blink) and plays the upgrade effect when an upgrade mounts it (UpgradeAnim).
//
// TankEntity is this base behaviour; SoldierEntity and SpaceshipEntity override AttackTarget.
//
// Show parameters: "WeaponData" (const WeaponTable*, needed), "OwnerId" (int, needed),
// "OnDestroyTarget" (DestroyTargetCallback, needed, may be empty), "OnAfterShow" (EntityCallback, run
// with this weapon's framework entity after the set-up), and the placement keys.
//
// The asset: a node tagged "Shooter" holding (or being) the active "FirePoint"-tagged nodes that
// projectiles leave from, optionally a child "FireEffect" of the shooter with a particle system, and an
// eng::AimSolver on the root.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/entities/sample_entity.h"

namespace eng {
class AimSolver;
class Node;
class ParticleSystem;
}  // namespace eng

namespace game {

class Vehicle;
class WeaponTable;

class WeaponEntity : public SampleEntity {
 public:
  // Without a target the weapon turns back to rest by min(1, dt * this) of the way each frame.
  static constexpr float kRestTurnRate = 10.0f;
  static constexpr float kExplosionLifeTime = 3.0f;

  // Name of the material colour that Blink animates.
  std::string _EmissionColor = "_EmissionColor";

  void OnInit(const std::any& userData) override;
  void OnShow(const std::any& userData) override;
  // A hide stops a blink under way (the base stops the entity's tweens): the glow goes back to rest.
  void OnHide(bool isShutdown, const std::any& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

  // Aims at `atkTarget` and shoots once; a target that is the weapon's own vehicle is ignored entirely.
  void Fire(Vehicle* atkTarget, float damageRatio);
  // One shot at `atkTarget`.
  virtual void AttackTarget(Vehicle* atkTarget, float damageRatio);
  // The projectiles' hit: sound, effect, damage; nothing when the target is gone.
  void OnBulletHitTarget(Vehicle* hitTarget, float damageRatio, const eng::Vec3& hitPoint);
  void ShowExplosionFX(const eng::Vec3& hitPoint);
  void CancelAim();
  // Flashes the emission colour of every renderer of the active subtree black-white-black twice over
  // `duration` seconds of game time.
  void Blink(float duration);
  // Blink(1) and the "Effect/WeaponUpgrade" effect attached to the weapon.
  void UpgradeAnim();

  int OwnerId() const { return ownerId_; }
  void SetOwnerId(int ownerId) { ownerId_ = ownerId; }
  const WeaponTable* WeaponData() const { return weaponData_; }
  void SetWeaponData(const WeaponTable* row) { weaponData_ = row; }
  Vehicle* AtkTarget() const;
  // Also points the aim solver at the target's weapon point, or clears it for no target.
  void SetAtkTarget(Vehicle* target);
  eng::Node* ShooterNode() const { return shooterNode_; }
  const std::vector<eng::Node*>& FirePoints() const { return firePoints_; }
  // Index in FirePoints() of the next shot's point.
  int FirePointIdx() const { return firePointIdx_; }
  eng::AimSolver* AimCtrl() const { return aimCtrl_; }
  eng::ParticleSystem* FireFX() const { return fireFX_; }
  const BulletHitCallback& HitTargetCallback() const { return mHitTargetCallback_; }

  // True while `logic` is the shown entity of `entityId`: a pooled vehicle shown again has a new id,
  // so a reference kept from an earlier show reads as gone.
  static bool StillShown(const EntityBase* logic, int entityId);

 protected:
  void PlayFireFX();
  // Plays `row`'s shot sound and shows one of its projectiles from `point`'s world pose at the target;
  // returns the projectile's entity id.
  int LaunchBullet(const WeaponTable& row, const eng::Node& point, Vehicle* atkTarget, float damageRatio);

 private:
  int ownerId_ = 0;
  const WeaponTable* weaponData_ = nullptr;
  eng::Ref<Vehicle> mAtkTarget_;
  int atkTargetId_ = 0;
  eng::AimSolver* aimCtrl_ = nullptr;
  BulletHitCallback mHitTargetCallback_;
  DestroyTargetCallback mDestroyTargetCallback_;
  std::vector<eng::Node*> firePoints_;
  int firePointIdx_ = 0;
  eng::Node* shooterNode_ = nullptr;
  eng::ParticleSystem* fireFX_ = nullptr;
};

}  // namespace game
