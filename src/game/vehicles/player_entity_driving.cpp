// The physics step of a vehicle: the controllers (joystick or AI), movement,
// the drum breaking stones, the speed that the hardness of the ground ore
// allows, and the drum's glow.
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/trigger_sensor.h"
#include "engine/ui/joystick.h"
#include "game/core/builtin_view_component.h"
#include "game/core/gf.h"
#include "game/data/upgrade_table.h"
#include "game/entities/player_data.h"
#include "game/vehicles/player_entity.h"
#include "game/world/level_entity.h"
#include "game/world/stone.h"
#include "game/world/stone_frag_entity.h"

namespace game {
namespace {

// A zero vector stays zero instead of turning into NaNs.
eng::Vec3 SafeNormalize(const eng::Vec3& v) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : eng::Vec3(0.0f);
}

}  // namespace

void PlayerEntity::FixedUpdate() {
  // Before its set-up, or shown without a level row, a vehicle has no speed to
  // work from.
  if (!Available() || !pLvData_) return;
  if (steerable_) UpdateController();

  if (seekViewSensor_) {
    seekViewSensor_->GetNode().SetRotation(eng::Euler(0.0f, GetNode().EulerAngles().y, 0.0f));
  }

  const float moveSpeed = pLvData_->MoveSpeed();
  float allowed = moveSpeed;
  if (crackerCollider_) {
    eng::PhysicsWorld& physics = eng::PhysicsWorld::Of(GetWorld());
    const eng::Node& drum = crackerCollider_->GetNode();
    const eng::Vec3 drumPosition = drum.Position();
    const float h = crackerCollider_->Height();

    physics.OverlapSphere(drumPosition, h * 0.5f + extendBrushWidth, castStoneMask_, overlapBuffer_);
    for (eng::Collider* collider : overlapBuffer_) {
      Stone* stone = collider->GetNode().GetComponent<Stone>();
      if (stone && !stone->Spawned()) stone->SpawnFragments();
    }

    // Ore still held in place (in a stone) slows the drum; a drum touching only loose pieces still pays
    // its power ratio. Held ore waits on its own layer, so the cast sweeps only that; the loose pieces are
    // swept only when they could matter, with a power ratio below 1.
    const float r = crackerCollider_->Radius() + 0.1f;
    const eng::Vec3 right = drum.Right();
    const eng::Vec3 from = drumPosition - (h * 0.5f - r) * right;
    const float length = h - 2.0f * r;
    const float power = pLvData_->PowerRatio();
    physics.SphereCastAll(from, r, right, length, castFragMask_, castBuffer_);
    float hardness = 1.0f;
    for (const eng::SphereCastHit& hit : castBuffer_) {
      if (!hit.rigidbody || !hit.rigidbody->IsKinematic()) continue;
      const auto* frag = hit.rigidbody->GetNode().GetComponent<StoneFragEntity>();
      if (frag && frag->StoneHardness() < hardness) hardness = frag->StoneHardness();
    }
    bool touched = !castBuffer_.empty();
    if (!touched && power < 1.0f) {
      physics.SphereCastAll(from, r, right, length, collectFragMask_, castBuffer_);
      touched = !castBuffer_.empty();
    }
    if (touched) allowed = std::min(hardness * moveSpeed * power, moveSpeed);
  }

  const float step = GetTime().FixedDeltaTime();
  const float glow = grindEmissionDamping_;
  if (allowed <= grindEmissionTrigger_) {
    if (glow < 1.0f) SetGrindEmissionDamping(glow + step * emissionRedSpeed_);
  } else if (glow > 0.0f) {
    SetGrindEmissionDamping(glow - step * emissionRedSpeed_);
  }

  // Speed builds up gradually and drops at once.
  if (allowed > curMoveSpeed_) {
    curMoveSpeed_ += (allowed - curMoveSpeed_) * std::clamp(step, 0.0f, 1.0f);
  } else {
    curMoveSpeed_ = allowed;
  }

  CollectFragUpdater();
}

void PlayerEntity::UpdateController() {
  if (isLocalPlayer_) {
    JoystickController();
  } else {
    AIController();
  }
  if (isLocalPlayer_ || AIMayFire()) WeaponController();
}

void PlayerEntity::JoystickController() {
  const eng::Joystick* stick = GF::BuiltinView ? GF::BuiltinView->Joystick() : nullptr;
  moveDir_ = stick ? eng::Vec3(stick->Horizontal(), 0.0f, stick->Vertical()) : eng::Vec3(0.0f);
  MoveStep(moveDir_);
}

bool PlayerEntity::AIProvoked(const PlayerData& data, const eng::Vec3& position) {
  const bool hit = aiHpSeen_ >= 0 && Hp() < aiHpSeen_;
  LevelEntity* level = LevelEntity::Instance();
  const PlayerEntity* player = level ? level->Player() : nullptr;
  const bool near = player && glm::distance(player->GetNode().Position(), position) < data.triggerDistance;
  return hit || near;
}

bool PlayerEntity::AIMayFire() const {
  const PlayerData* data = playerDt_.Get();
  return aiActive_ && data && GetTime().GameTime() - aiWokeAt_ >= data->npcFireDelay;
}

void PlayerEntity::AIController() {
  PlayerData* data = playerDt_.Get();
  if (!data) return;
  const eng::Vec3 position = GetNode().Position();
  if (!aiActive_) {
    aiActive_ = AIProvoked(*data, position);
    aiHpSeen_ = Hp();
    if (aiActive_) {
      aiWokeAt_ = GetTime().GameTime();
    } else if (data->npcPatrolAsleep) {
      // The sleepy rival of a first level dozes along its short loop until provoked.
      AIPatrol(*data, position);
    }
    return;
  }

  if (PlayerEntity* target = AIGetAttackTarget()) {
    const eng::Vec3 toTarget = target->GetNode().Position() - position;
    const eng::Vec3 dir = SafeNormalize(toTarget);
    if (glm::length(toTarget) > data->stopDistance) {
      MoveStep(dir);
    } else {
      LookForward(dir);
      // It stops here: nothing else brakes a body, and one coming in at chasing speed would drift on
      // into the player.
      if (rBody_) rBody_->SetVelocity(eng::Vec3(0.0f, std::min(0.0f, rBody_->Velocity().y), 0.0f));
    }
    return;
  }
  AIPatrol(*data, position);
}

void PlayerEntity::AIPatrol(const PlayerData& data, const eng::Vec3& position) {
  // A rival without a patrol path waits where it is until the player comes
  // within reach.
  if (data.movePath.empty()) return;
  const int count = static_cast<int>(data.movePath.size());
  if (aiPathIdx_ >= count || aiPathIdx_ < 0) aiPathIdx_ = 0;
  const eng::Vec3& point = data.movePath[aiPathIdx_];
  const eng::Vec3 goal(point.x, position.y, point.z);
  if (glm::distance(position, goal) < 0.5f) {
    aiPathIdx_ = (aiPathIdx_ + 1) % count;
    return;
  }
  MoveStep(SafeNormalize(goal - position));
}

PlayerEntity* PlayerEntity::AIGetAttackTarget() {
  LevelEntity* level = LevelEntity::Instance();
  PlayerEntity* player = level ? level->Player() : nullptr;
  const PlayerData* data = playerDt_.Get();
  if (!player || !data) return nullptr;
  return glm::distance(player->GetNode().Position(), GetNode().Position()) <= data->attackRange ? player : nullptr;
}

void PlayerEntity::MoveStep(const eng::Vec3& dir) {
  LookForward(dir);
  if (!rBody_) return;
  eng::Vec3 velocity = dir * (curMoveSpeed_ * moveSpeedScale_);
  // The controller never lifts the vehicle, but lets it keep falling.
  velocity.y = std::min(0.0f, rBody_->Velocity().y);
  rBody_->SetVelocity(velocity);
  const float angle = glm::length(velocity) * 5.0f;
  for (eng::Node* wheel : backWheels_) wheel->Rotate(eng::Vec3(angle, 0.0f, 0.0f));
  for (eng::Node* wheel : frontWheels_) wheel->Rotate(eng::Vec3(angle, 0.0f, 0.0f));
}

void PlayerEntity::LookForward(const eng::Vec3& dir) {
  const eng::Vec3 flat(dir.x, 0.0f, dir.z);
  if (!rBody_ || !(glm::length(flat) > 0.01f)) return;
  const float t = std::clamp(GetTime().FixedDeltaTime() * turnDirSmooth, 0.0f, 1.0f);
  rBody_->MoveRotation(glm::slerp(rBody_->Rotation(), eng::LookRotation(flat, eng::kUp), t));
}

}  // namespace game
