// Combat: the seek view and its targets, the firing cadence, damage knocking
// ore off the stack, and the destruction of a vehicle with its burst of fresh
// ore.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_manager.h"
#include "framework/config/config_manager.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_manager.h"
#include "game/core/gf.h"
#include "game/data/stone_table.h"
#include "game/entities/entity_extension.h"
#include "game/entities/loss_text.h"
#include "game/entities/particle_entity.h"
#include "game/entities/weapon_entity.h"
#include "game/progress/sound_extension.h"
#include "game/vehicles/player_entity.h"
#include "game/world/camera_follower.h"
#include "game/world/stone_frag_entity.h"

namespace game {
namespace {

// Does nothing while there is no camera rig.
void Shake(float power) {
  if (CameraFollower* rig = CameraFollower::Instance()) rig->ShakeCamera(power);
}

// A hit: the body's emission jumps to this warm white and fades back.
const eng::Color kHitFlashColor{1.0f, 0.92f, 0.85f, 1.0f};
constexpr float kHitFlashSeconds = 0.35f;
// The burst leaves in a ring around the vehicle: each fragment its own bearing, climbing at an angle
// drawn from this range (degrees), at expPowerDeath times a speed factor drawn from the next.
constexpr float kBurstClimbMin = 45.0f, kBurstClimbMax = 75.0f;
constexpr float kBurstSpeedMin = 0.6f, kBurstSpeedMax = 1.0f;

}  // namespace

void PlayerEntity::OnSeekViewDetected(eng::Node& obj, eng::TriggerSensor&) {
  PlayerEntity* vehicle = obj.GetComponent<PlayerEntity>();
  if (!vehicle || vehicle->Destroyed()) return;
  enemyInSeekList_.emplace_back(vehicle);
  // The vehicle with the least cargo first; later cargo changes do not reorder
  // the list.
  std::sort(enemyInSeekList_.begin(), enemyInSeekList_.end(),
            [](const eng::Ref<PlayerEntity>& a, const eng::Ref<PlayerEntity>& b) {
              return (a ? a->Hp() : 0) < (b ? b->Hp() : 0);
            });
}

// Does not test Destroyed(), so a vehicle that was destroyed inside the view is still taken off
// the list when it leaves.
void PlayerEntity::OnSeekViewLostDetected(eng::Node& obj, eng::TriggerSensor&) {
  PlayerEntity* vehicle = obj.GetComponent<PlayerEntity>();
  if (!vehicle) return;
  auto it = std::find(enemyInSeekList_.begin(), enemyInSeekList_.end(), vehicle);
  if (it != enemyInSeekList_.end()) enemyInSeekList_.erase(it);
}

// Purges vehicles that are gone or destroyed before taking the front, so the result is null or a
// live target. The order is that of the last sort, made when a vehicle entered the view.
PlayerEntity* PlayerEntity::GetAtkTarget() {
  std::erase_if(enemyInSeekList_, [](const eng::Ref<PlayerEntity>& v) { return !v || v->Destroyed(); });
  return enemyInSeekList_.empty() ? nullptr : enemyInSeekList_.front().Get();
}

// Skips empty references only; a destroyed vehicle can still appear here until GetAtkTarget purges
// it.
std::vector<PlayerEntity*> PlayerEntity::EnemiesInSeek() const {
  std::vector<PlayerEntity*> out;
  for (const auto& v : enemyInSeekList_) {
    if (v) out.push_back(v.Get());
  }
  return out;
}

// Fires at most once per atkFreq_ seconds, and needs both a weapon and a level row.
void PlayerEntity::WeaponController() {
  WeaponEntity* weapon = weaponEntity_.Get();
  if (!weapon || !pLvData_) return;
  const float now = GetTime().GameTime();
  if (now - lastFireTime_ < atkFreq_) return;
  atkTarget_.Reset(GetAtkTarget());
  if (!atkTarget_) {
    // lastFireTime_ stays as it was, so the weapon can fire at the first step in which a target
    // appears.
    weapon->CancelAim();
    return;
  }
  weapon->Fire(atkTarget_.Get(), atkRatio_);
  lastFireTime_ = now;
}

bool PlayerEntity::Damage(int, float atkRatio, bool) {
  if (destroyed_) return false;
  WeaponEntity* weapon = weaponEntity_.Get();
  if (weapon && GF::Entity && GF::Entity->IsValidEntity(weapon->Entity())) weapon->Blink(1.0f);
  const int before = Hp();
  DropFrag(static_cast<int>(std::ceil(static_cast<float>(fragRowCol.x * fragRowCol.y) * atkRatio)));
  ShowHit(before - Hp());
  if (Hp() <= 0) {
    OnPlayerDestroyed(true);
    return true;
  }
  if (isLocalPlayer_) Shake(1.0f);
  return false;
}

void PlayerEntity::DropFrag(int dropCount) {
  if (dropCount < 1) return;
  const int count = std::min(Hp(), dropCount);
  const float ratio = GF::Config ? GF::Config->GetFloat("DropFragRatio", 0.5f) : 0.5f;
  const int fly = static_cast<int>(std::ceil(std::clamp(ratio, 0.0f, 1.0f) * static_cast<float>(count)));
  std::vector<int> top(stoneFragList_.end() - count, stoneFragList_.end());

  // The lost share vanishes, picked at random from the top of the stack.
  for (int lost = count - fly; lost > 0; --lost) {
    const int pick = GetWorld().GetRandom().RangeInt(0, static_cast<int>(top.size()) - 1);
    const int id = top[pick];
    RemoveStoneById(id, RewardOf(id));
    top.erase(top.begin() + pick);
    if (GF::Entity) EntityExtension::HideEntitySafe(*GF::Entity, id);
  }

  // The rest flies off outward from the stack's middle as debris that keeps its
  // collected mark.
  const eng::Vec3 centre = layerCenter_ ? layerCenter_->LocalPosition() : eng::Vec3(0.0f);
  for (int id : top) {
    StoneFragEntity* frag = FragOf(id);
    if (!frag) {
      // Still loading: it goes with its worth, as a loaded one does.
      RemoveStoneById(id, RewardOf(id));
      if (GF::Entity) EntityExtension::HideEntitySafe(*GF::Entity, id);
      continue;
    }
    const eng::Vec3 p = frag->GetNode().LocalPosition();
    GF::Entity->DetachEntity(*frag->Entity());
    // It may still be flying into its slot; that flight is in the carriage's space.
    eng::TweenManager::Of(GetWorld()).Kill(&frag->GetNode());
    frag->ActiveFrag(glm::normalize(eng::Vec3(p.x - centre.x, 1.0f, p.z - centre.z)) * fragExplosionPower);
    RemoveStoneById(id, frag->RewardCoins());
  }

  // Full layers only: a partly filled top layer no longer counts after a hit.
  SetWeaponLv(GetLayerInfo(Hp()).x);
  RefreshWeaponPoint();
}

void PlayerEntity::ShowHit(int lost) {
  std::vector<eng::Renderer*> body;
  if (eng::Node* skins = GetNode().Find("Skins")) {
    // The drum's glow is the grinding's own; the flash leaves it alone.
    for (eng::Renderer* r : skins->GetComponentsInChildren<eng::Renderer>()) {
      if (r != crackerRender_) body.push_back(r);
    }
  }
  hitFlash_.Play(GetWorld(), body, kHitFlashColor, kHitFlashSeconds);
  if (lost < 1 || !GF::Entity) return;
  // The weapon mount is the top of the stack.
  LossText::Show(*GF::Entity, weaponPoint_ ? weaponPoint_->Position() : GetNode().Position(), lost);
}

void PlayerEntity::OnPlayerDestroyed(bool destroyByPlayer) {
  // A vehicle is destroyed once per show.
  if (destroyed_) return;
  destroyed_ = true;
  SetSteerable(false);
  if (destroyByPlayer) {
    if (isLocalPlayer_) Shake(10.0f);
    if (GF::Sound) SoundExtension::PlayEffect(*GF::Sound, "etfx_explosion_nuke.wav", false);
    ExplosionDeadFrags();
    if (GF::Entity) {
      auto parms = NewEntityParms();
      parms->Set(EntityParmKey::position, GetNode().Position() + eng::kUp * 0.2f);
      parms->Set(EntityParmKey::localScale, eng::Vec3(1.0f));
      parms->Set(EntityParmKey::LifeTime, 3.0f);
      EntityExtension::ShowEntity<ParticleEntity>(*GF::Entity, "Effect/DeathExplosionFX", Const::EntityGroup::Effect,
                                                  std::move(parms));
    }
  }
  const EntityParmMap* parms = EntityParms();
  // A copy: the level may hide this vehicle from inside it, which empties the
  // dictionary.
  const PlayerDestroyedCallback callback = parms ? parms->Get(EntityParmKey::OnPlayerDestroyed) : nullptr;
  if (callback) callback(isLocalPlayer_, Id());
  if (GF::Entity) EntityExtension::HideEntitySafe(*GF::Entity, this);
}

void PlayerEntity::ExplosionDeadFrags() {
  auto* stones = GF::DataTable ? GF::DataTable->GetDataTable<StoneTable>() : nullptr;
  const StoneTable* row = stones ? stones->GetDataRow(1) : nullptr;
  if (!row || !bodyCollider_ || !GF::Entity) return;
  const float s = row->FragSize();
  if (!(s > 0.0f)) {
    eng::Log::Error(
        "StoneTable row 1 has FragSize {}: a burst needs a "
        "positive fragment size.",
        s);
    return;
  }
  const float r = bodyCollider_->Radius();
  const float h = bodyCollider_->Height();
  const eng::Vec3 m = bodyCollider_->Center();
  const int nx = static_cast<int>(std::ceil(2.0f * r / s));
  const int ny = nx;
  const int nz = static_cast<int>(std::ceil(h / s));

  eng::Random& random = GetWorld().GetRandom();
  const eng::Node& node = GetNode();
  const eng::Vec3 position = node.Position();
  const eng::Vec3 base(position.x + m.x, position.y, position.z + m.z);
  const float power = expPowerDeath;
  // Bearings spread evenly round the ring (with a little jitter), so the burst reads as one.
  const int total = nx * ny * nz;
  const float step = 6.28318531f / static_cast<float>(std::max(1, total));
  int index = 0;
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < ny; ++j) {
      for (int k = 0; k < nz; ++k) {
        const eng::Vec3 right = node.Right();
        const eng::Vec3 up = node.Up();
        const eng::Vec3 forward = node.Forward();
        const eng::Vec3 origin =
            base - right * (s * static_cast<float>(nx) * 0.5f) - forward * (s * static_cast<float>(nz) * 0.5f);
        auto parms = NewEntityParms();
        parms->Set(EntityParmKey::position, origin + s * static_cast<float>(i) * right +
                                                s * static_cast<float>(j) * up + s * static_cast<float>(k) * forward);
        parms->Set(EntityParmKey::rotation, node.EulerAngles());
        parms->Set(EntityParmKey::localScale, eng::Vec3(s));
        parms->Set(EntityParmKey::StoneData, row);
        const float bearing = step * static_cast<float>(index++) + random.Range(-0.5f, 0.5f) * step;
        const float climb = glm::radians(random.Range(kBurstClimbMin, kBurstClimbMax));
        const eng::Vec3 out = std::cos(bearing) * right + std::sin(bearing) * forward;
        const eng::Vec3 velocity =
            (std::cos(climb) * out + std::sin(climb) * up) * (power * random.Range(kBurstSpeedMin, kBurstSpeedMax));
        parms->Set(EntityParmKey::OnAfterShowFrag,
                   StoneFragCallback([velocity](StoneFragEntity& frag) { frag.ActiveFrag(velocity); }));
        EntityExtension::ShowEntity<StoneFragEntity>(*GF::Entity, row->FragPfb(), Const::EntityGroup::Item,
                                                     std::move(parms));
      }
    }
  }
}

}  // namespace game
