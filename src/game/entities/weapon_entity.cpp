/*
 * Runs a mounted weapon from aiming to the damage its projectiles do. OnInit gathers the nodes of
 * the asset once, while OnShow resets what belongs to a single show and reads its parameters. Fire
 * sets the target and calls the virtual AttackTarget, which launches projectiles carrying a hit
 * callback; that callback leads back to OnBulletHitTarget for sound, effect and damage. Targets
 * are kept as a reference plus an entity id, so a vehicle hidden or shown anew stops counting as
 * the target. Blink tweens are registered under the weapon itself, which lets a new blink or a
 * hide find them.
 */
#include "game/entities/weapon_entity.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/rig/aim_solver.h"
#include "engine/tween/tween_manager.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_manager.h"
#include "game/core/gf.h"
#include "game/data/weapon_table.h"
#include "game/entities/bullet_entity.h"
#include "game/entities/emission_blink.h"
#include "game/entities/entity_extension.h"
#include "game/entities/particle_entity.h"
#include "game/entities/transform_extension.h"
#include "game/entities/vehicle.h"
#include "game/entities/weapon_upgrade_effect.h"
#include "game/progress/sound_extension.h"

namespace game {
namespace {

constexpr const char* kShooterTag = "Shooter";
constexpr const char* kFirePointTag = "FirePoint";
constexpr const char* kFireEffectName = "FireEffect";
constexpr float kUpgradeBlinkSeconds = 1.0f;

void PlaySound(const std::string& name) {
  if (GF::Sound && !name.empty()) SoundExtension::PlayEffect(*GF::Sound, name, false);
}

}  // namespace

// The id is compared as well as the validity, because a pooled object can be valid again under a
// later show's id.
bool WeaponEntity::StillShown(const EntityBase* logic, int entityId) {
  if (!logic || entityId == 0) return false;
  const fw::Entity* entity = logic->Entity();
  return entity && entity->Id() == entityId && entity->Manager() && entity->Manager()->IsValidEntity(entity);
}

void WeaponEntity::OnInit(const std::any& userData) {
  SampleEntity::OnInit(userData);
  aimCtrl_ = GetNode().GetComponent<eng::AimSolver>();
  // The projectiles of a shot may outlive the weapon's instance; they then land without effect.
  mHitTargetCallback_ = [self = eng::Ref<WeaponEntity>(this)](Vehicle* hitTarget, float damageRatio,
                                                              const eng::Vec3& hitPoint) {
    if (WeaponEntity* weapon = self.Get()) weapon->OnBulletHitTarget(hitTarget, damageRatio, hitPoint);
  };
  shooterNode_ = TransformExtension::FindWithTag(&GetNode(), kShooterTag);
  if (!shooterNode_) {
    eng::Log::Error("Weapon '{}' has no node tagged \"{}\": it cannot shoot.", GetNode().Name(), kShooterTag);
    return;
  }
  // Only points active at this moment are gathered, and the list is not rebuilt on later shows.
  firePoints_ = TransformExtension::FindChildrenWithTag(shooterNode_, kFirePointTag);
  if (eng::Node* effect = shooterNode_->Find(kFireEffectName)) fireFX_ = effect->GetComponent<eng::ParticleSystem>();
}

void WeaponEntity::OnShow(const std::any& userData) {
  SampleEntity::OnShow(userData);
  // The instance can be shown more than once, so the state of the last show is cleared before the
  // parameters are read; the early return below then leaves no old owner, row or callback behind.
  firePointIdx_ = 0;
  SetAtkTarget(nullptr);
  weaponData_ = nullptr;
  ownerId_ = 0;
  mDestroyTargetCallback_ = nullptr;
  const EntityParmMap* parms = EntityParms();
  if (!parms) {
    eng::Log::Error("Weapon '{}' was shown without its parameters.", GetNode().Name());
    return;
  }
  weaponData_ = parms->Get(EntityParmKey::WeaponData, nullptr);
  if (!weaponData_) {
    eng::Log::Error("Weapon '{}' was shown without \"WeaponData\".", GetNode().Name());
  }
  if (const int* owner = parms->Find(EntityParmKey::OwnerId)) {
    ownerId_ = *owner;
  } else {
    eng::Log::Error("Weapon '{}' was shown without \"OwnerId\".", GetNode().Name());
  }
  if (const auto* onDestroy = parms->Find(EntityParmKey::OnDestroyTarget); onDestroy && *onDestroy) {
    mDestroyTargetCallback_ = *onDestroy;
  }
  // This runs last, so the callback finds the row, the owner and the destroy callback already in
  // place.
  if (const auto* after = parms->Find(EntityParmKey::OnAfterShowEntity); after && *after) {
    // A copy: a callback that hides the weapon empties the dictionary that holds it.
    const EntityCallback callback = *after;
    callback(*Entity());
  }
}

void WeaponEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  SampleEntity::OnUpdate(elapseSeconds, realElapseSeconds);
  const Vehicle* target = AtkTarget();
  // While a living target is held, the rotation is left alone; the turn to rest is for a weapon
  // whose target is absent or destroyed.
  if (target && !target->Destroyed()) return;
  eng::Node& node = GetNode();
  eng::Quat current = node.LocalRotation();
  // The short way round: q and -q are the same orientation.
  if (current.w < 0.0f) current = -current;
  // A frame of 0.02 seconds covers 0.2 of the remaining way, and one of 0.1 seconds or more
  // reaches rest at once. The cap keeps a long frame from overshooting.
  const float t = std::fmin(1.0f, elapseSeconds * kRestTurnRate);
  node.SetLocalRotation(glm::normalize(glm::lerp(current, eng::IdentityQuat(), t)));
}

Vehicle* WeaponEntity::AtkTarget() const {
  Vehicle* target = mAtkTarget_.Get();
  return StillShown(target, atkTargetId_) ? target : nullptr;
}

// The reference, the id and the solver's target change together here; setting one alone would make
// AtkTarget disagree with where the weapon points.
void WeaponEntity::SetAtkTarget(Vehicle* target) {
  mAtkTarget_.Reset(target);
  atkTargetId_ = target ? target->Id() : 0;
  if (!aimCtrl_) return;
  eng::Node* aimNode = target ? target->GetAimNode() : nullptr;
  if (aimNode) {
    aimCtrl_->SetTarget(aimNode);
  } else {
    aimCtrl_->ClearTarget();
  }
}

void WeaponEntity::Fire(Vehicle* atkTarget, float damageRatio) {
  if (!atkTarget) {
    eng::Log::Warning("Weapon '{}' was told to fire at no target.", GetNode().Name());
    return;
  }
  // This comes before SetAtkTarget, so a shot at the own vehicle leaves the current aim as it was.
  if (atkTarget->Id() == ownerId_) return;
  SetAtkTarget(atkTarget);
  AttackTarget(atkTarget, damageRatio);
}

void WeaponEntity::AttackTarget(Vehicle* atkTarget, float damageRatio) {
  if (!weaponData_) {
    eng::Log::Error("Weapon '{}' has no weapon row: it cannot shoot.", GetNode().Name());
    return;
  }
  if (firePoints_.empty()) {
    eng::Log::Error("Weapon '{}' has no active node tagged \"{}\": it cannot shoot.", GetNode().Name(), kFirePointTag);
    return;
  }
  PlayFireFX();
  if (firePointIdx_ >= static_cast<int>(firePoints_.size())) firePointIdx_ = 0;
  LaunchBullet(*weaponData_, *firePoints_[firePointIdx_], atkTarget, damageRatio);
  // With three points the index runs 0, 1, 2, 0. It advances only after a launch, so a refused
  // shot does not skip a point.
  firePointIdx_ = (firePointIdx_ + 1) % static_cast<int>(firePoints_.size());
}

void WeaponEntity::PlayFireFX() {
  if (fireFX_) fireFX_->Play();
}

// The row is a parameter rather than weaponData_, so that a subclass can fire another row's
// projectile. The hit callback is still this weapon's own, so the hit sound and explosion come
// from weaponData_.
int WeaponEntity::LaunchBullet(const WeaponTable& row, const eng::Node& point, Vehicle* atkTarget, float damageRatio) {
  PlaySound(row.ShootSound());
  auto parms = NewEntityParms();
  parms->Set(EntityParmKey::position, point.Position());
  parms->Set(EntityParmKey::rotation, point.EulerAngles());
  parms->Set(EntityParmKey::AtkTarget, atkTarget);
  parms->Set(EntityParmKey::MoveSpeed, row.FireMoveSpeed());
  parms->Set(EntityParmKey::DamageRatio, damageRatio);
  parms->Set(EntityParmKey::OnHitTarget, mHitTargetCallback_);
  return EntityExtension::ShowEntity<BulletEntity>(*Entity()->Manager(), row.FirePfb(), Const::EntityGroup::Bullet,
                                                   std::move(parms));
}

void WeaponEntity::OnBulletHitTarget(Vehicle* hitTarget, float damageRatio, const eng::Vec3& hitPoint) {
  // The projectile may arrive after its target was hidden, in which case there is no sound, effect
  // or damage.
  if (!hitTarget || !hitTarget->Entity() || !Entity()->Manager()->IsValidEntity(hitTarget->Entity())) return;
  if (weaponData_) PlaySound(weaponData_->ExpSound());
  ShowExplosionFX(hitPoint);
  // Damage is called first and so happens with or without a callback; the callback runs only when
  // this hit destroyed the target.
  if (hitTarget->Damage(ownerId_, damageRatio, true) && mDestroyTargetCallback_) {
    // The copy keeps the function alive while it runs, even if it causes a new show of this
    // weapon, where OnShow clears the member.
    const DestroyTargetCallback callback = mDestroyTargetCallback_;
    callback();
  }
}

void WeaponEntity::ShowExplosionFX(const eng::Vec3& hitPoint) {
  if (!weaponData_) return;
  auto parms = NewEntityParms();
  parms->Set(EntityParmKey::position, hitPoint);
  parms->Set(EntityParmKey::LifeTime, kExplosionLifeTime);
  EntityExtension::ShowEntity<ParticleEntity>(*Entity()->Manager(), weaponData_->ExpFxPfb(), Const::EntityGroup::Effect,
                                              std::move(parms));
}

void WeaponEntity::OnHide(bool isShutdown, const std::any& userData) {
  // This has to be read before the base OnHide, which stops the entity's tweens and would make the
  // answer false.
  const bool blinking = eng::TweenManager::Of(GetWorld()).IsTweening(this);
  SampleEntity::OnHide(isShutdown, userData);
  if (!blinking) return;
  // Inactive renderers are included, since a part may have been switched off after the blink began
  // on it.
  for (eng::Renderer* renderer : GetNode().GetComponentsInChildren<eng::Renderer>(true)) {
    for (const std::shared_ptr<eng::Material>& material : renderer->Materials()) {
      if (material->HasColor(_EmissionColor)) material->SetColor(_EmissionColor, eng::Color::Black());
    }
  }
}

void WeaponEntity::CancelAim() { SetAtkTarget(nullptr); }

void WeaponEntity::Blink(float duration) {
  // A new hit restarts the flash rather than mixing two flashes on the same materials.
  eng::TweenManager::Of(GetWorld()).Kill(this);
  // The last argument ties the flash to this weapon, which is what the Kill above and the
  // IsTweening check in OnHide look for.
  EmissionBlink::Play(GetWorld(), GetNode().GetComponentsInChildren<eng::Renderer>(), _EmissionColor, duration, this);
}

void WeaponEntity::UpgradeAnim() {
  Blink(kUpgradeBlinkSeconds);
  WeaponUpgradeEffect::Show(*Entity()->Manager(), *this);
}

}  // namespace game
