#include "game/entities/bullet_entity.h"

#include <cmath>

#include "engine/core/log.h"
#include "framework/entity/entity.h"
#include "game/entities/entity_extension.h"
#include "game/entities/vehicle.h"

namespace game {

void BulletEntity::OnShow(const std::any& userData) {
  EntityBase::OnShow(userData);
  isHit_ = false;
  atkTarget_.Reset();
  atkTargetId_ = 0;
  moveSpeed_ = 0.0f;
  atkRatio_ = 0.0f;
  mHitTargetCallback_ = nullptr;
  lifeTimer_ = lifeTimeMax;
  const EntityParmMap* parms = EntityParms();
  if (!parms) {
    eng::Log::Error("Projectile '{}' was shown without its parameters.", GetNode().Name());
    return;
  }
  if (Vehicle* target = parms->Get(EntityParmKey::AtkTarget, nullptr)) {
    atkTarget_.Reset(target);
    atkTargetId_ = target->Id();
  }
  moveSpeed_ = parms->Get(EntityParmKey::MoveSpeed, 0.0f);
  atkRatio_ = parms->Get(EntityParmKey::DamageRatio, 0.0f);
  mHitTargetCallback_ = parms->Get(EntityParmKey::OnHitTarget);
  if (!parms->Has(EntityParmKey::MoveSpeed) || !parms->Has(EntityParmKey::DamageRatio) || !mHitTargetCallback_) {
    eng::Log::Error("Projectile '{}' was shown without \"MoveSpeed\", \"DamageRatio\" or \"OnHitTarget\".",
                    GetNode().Name());
  }
}

Vehicle* BulletEntity::AtkTarget() const {
  Vehicle* target = atkTarget_.Get();
  return WeaponEntity::StillShown(target, atkTargetId_) ? target : nullptr;
}

void BulletEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  EntityBase::OnUpdate(elapseSeconds, realElapseSeconds);
  if (isHit_) return;
  lifeTimer_ -= elapseSeconds;
  Vehicle* target = AtkTarget();
  eng::Node* aim = target ? target->GetAimNode() : nullptr;
  if (lifeTimer_ <= 0.0f || !aim) {
    OnHitTarget(false);
    return;
  }
  eng::Node& node = GetNode();
  const eng::Vec3 aimPoint = aim->Position();
  const eng::Vec3 toAim = aimPoint - node.Position();
  const float distance = glm::length(toAim);
  if (distance > 1e-5f) {
    const eng::Quat look = eng::LookRotation(toAim / distance, eng::kUp);
    node.SetRotation(glm::slerp(node.Rotation(), look, std::fmin(1.0f, elapseSeconds * rotateSmooth)));
  }
  node.SetPosition(node.Position() + node.Forward() * (moveSpeed_ * elapseSeconds));
  if (glm::length(aimPoint - node.Position()) <= kHitDistance) OnHitTarget(true);
}

void BulletEntity::OnHitTarget(bool isCollision) {
  if (isHit_) return;
  isHit_ = true;
  if (isCollision && mHitTargetCallback_) {
    const BulletHitCallback callback = mHitTargetCallback_;
    callback(AtkTarget(), atkRatio_, GetNode().Position());
  }
  EntityExtension::HideEntitySafe(*Entity()->Manager(), this);
}

void BulletEntity::OnHide(bool isShutdown, const std::any& userData) {
  EntityBase::OnHide(isShutdown, userData);
  // A pooled projectile keeps nothing of its last flight.
  isHit_ = true;
  atkTarget_.Reset();
  atkTargetId_ = 0;
  mHitTargetCallback_ = nullptr;
}

}  // namespace game
