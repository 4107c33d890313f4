/*
 * Runs one flight per show: OnShow reads the parameters, OnUpdate steers, moves and tests for a
 * hit, and OnHitTarget ends the flight and asks for the hide. isHit_ guards the whole cycle, so
 * updates and further endings do nothing once it is set. The target is looked up again through
 * AtkTarget at each use, because it can vanish during the flight.
 */
#include "game/entities/bullet_entity.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "framework/entity/entity.h"
#include "game/entities/entity_extension.h"
#include "game/entities/vehicle.h"

namespace game {

void BulletEntity::OnShow(const std::any& userData) {
  EntityBase::OnShow(userData);
  // Everything is reset before the parameters are read, so the early return below leaves no target
  // and the next update hides the projectile without a hit.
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
  const eng::Vec3 from = node.Position();
  const eng::Vec3 toAim = aimPoint - from;
  const float distance = glm::length(toAim);
  // Leaving here also keeps the division by distance below away from zero.
  if (distance <= kHitDistance) {
    OnHitTarget(true);
    return;
  }
  // A smooth turn circles at about moveSpeed / rotateSmooth from the aim: a shot that leaves sideways
  // or away from a close target would orbit it until its life ends. Near the aim it flies straight at it.
  const bool close = rotateSmooth > 0.0f && distance < kStraightRadii * moveSpeed_ / rotateSmooth;
  const eng::Quat look = eng::LookRotation(toAim / distance, eng::kUp);
  // With rotateSmooth 10 and speed 20, the straight flight starts under 4 units. The weight is
  // capped at 1 so that a long frame cannot turn past the aim.
  node.SetRotation(close ? look : glm::slerp(node.Rotation(), look, std::fmin(1.0f, elapseSeconds * rotateSmooth)));
  const eng::Vec3 to = from + node.Forward() * (moveSpeed_ * elapseSeconds);
  node.SetPosition(to);
  // The whole step counts: a fast shot may pass the aim between two frames.
  const eng::Vec3 step = to - from;
  const float length2 = glm::dot(step, step);
  // Finds the point of the step nearest to the aim: for a step of 3 units with the aim 2 ahead and
  // 0.3 aside, along is 2/3 and the gap 0.3, a hit. A step of zero length stays at its start.
  const float along = length2 > 0.0f ? std::clamp(glm::dot(aimPoint - from, step) / length2, 0.0f, 1.0f) : 0.0f;
  const eng::Vec3 nearest = from + step * along;
  if (glm::length(aimPoint - nearest) > kHitDistance) return;
  // Moved back so that the callback gets the point of the hit, not the end of the step.
  node.SetPosition(nearest);
  OnHitTarget(true);
}

void BulletEntity::OnHitTarget(bool isCollision) {
  if (isHit_) return;
  // Set before the callback runs, so a callback that ends this projectile again returns at once.
  isHit_ = true;
  if (isCollision && mHitTargetCallback_) {
    // A copy, because OnHide clears the member and could do so while the callback is still
    // running.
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
