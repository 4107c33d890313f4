// The ore cargo: fragments swept up into carriage slots, the stack's layers and
// worth, selling at a sell point and paying for an upgrade with ore.
#include <algorithm>
#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_manager.h"
#include "framework/data_table/data_table_manager.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_manager.h"
#include "game/core/gf.h"
#include "game/data/stone_table.h"
#include "game/entities/entity_extension.h"
#include "game/entities/player_data.h"
#include "game/progress/user_data_component.h"
#include "game/vehicles/player_entity.h"
#include "game/world/camera_follower.h"
#include "game/world/stone_frag_entity.h"

namespace game {
namespace {

// The running "+$N" of a sale stands this far above the point the ore jumps to.
constexpr float kSalePopHeight = 2.6f;

// A fragment that leaves the carriage may still be flying into its slot: that flight, in the
// carriage's local space, would drag it anywhere once it is detached.
void StopFlight(eng::Node& node) { eng::TweenManager::Of(node.GetWorld()).Kill(&node); }

}  // namespace

// Slots fill along x first, then z, then upward, and eCount is zero-based, so passing the current
// Hp() yields the next free slot. With 5 by 5 slots of 0.2, eCount 27 is layer 1, column 2, row 0,
// which gives (0, 0.2, -0.4).
eng::Vec3 PlayerEntity::CalculateFragPos(int eCount) const {
  const int n = fragRowCol.x * fragRowCol.y;
  const int layer = eCount / n;
  const int k = eCount % n;
  const int column = k % fragRowCol.x;
  const int row = k / fragRowCol.x;
  // Positions are fragment centres, so the half slot makes each layer symmetric about the
  // carriage's centre: five columns of 0.2 run from -0.4 to 0.4.
  const float half = fragSize * 0.5f;
  return {fragSize * static_cast<float>(column) - (fragSize * static_cast<float>(fragRowCol.x) * 0.5f - half),
          fragSize * static_cast<float>(layer),
          fragSize * static_cast<float>(row) - (fragSize * static_cast<float>(fragRowCol.y) * 0.5f - half)};
}

// Both parts need a non-zero slot count per layer. With 25 slots, 25 fragments give (1, 0) and 27
// give (1, 2).
eng::Vec2i PlayerEntity::GetLayerInfo(int eCount) const {
  const int n = fragRowCol.x * fragRowCol.y;
  return {eCount / n, eCount % n};
}

// With 25 slots per layer, 0 fragments give 0 layers, 25 give 1 and 26 give 2.
int PlayerEntity::LayerCountOf(int count) const {
  const eng::Vec2i info = GetLayerInfo(count);
  return info.x + (info.y > 0 ? 1 : 0);
}

// The list and the worth must change together, and the push also moves Hp() on, so callers work
// out the fragment's slot before calling this.
void PlayerEntity::AddStoneId(int stoneId, int worth) {
  stoneFragList_.push_back(stoneId);
  SetStoneWorth(stoneWorth_ + worth);
}

// The caller supplies the worth, which has to equal the reward that was added with this fragment
// or the total drifts. An index out of range changes neither the list nor the total.
void PlayerEntity::RemoveStoneByIndex(int idx, int worth) {
  if (idx < 0 || idx >= Hp()) return;
  stoneFragList_.erase(stoneFragList_.begin() + idx);
  SetStoneWorth(stoneWorth_ - worth);
}

// An id that is no longer carried leaves the worth alone, so removing the same fragment twice
// subtracts it once.
void PlayerEntity::RemoveStoneById(int id, int worth) {
  auto it = std::find(stoneFragList_.begin(), stoneFragList_.end(), id);
  if (it == stoneFragList_.end()) return;
  stoneFragList_.erase(it);
  SetStoneWorth(stoneWorth_ - worth);
}

bool PlayerEntity::Carries(int entityId) const {
  return std::find(stoneFragList_.begin(), stoneFragList_.end(), entityId) != stoneFragList_.end();
}

StoneFragEntity* PlayerEntity::FragOf(int entityId) const {
  return GF::Entity ? EntityExtension::LogicAs<StoneFragEntity>(*GF::Entity, entityId) : nullptr;
}

// A fragment counts as cargo before its logic exists, so the reward comes from the logic when
// there is one, else from the note made when the show was requested, else it is 0.
int PlayerEntity::RewardOf(int entityId) const {
  if (const StoneFragEntity* frag = FragOf(entityId)) return frag->RewardCoins();
  const auto it = loadingRewards_.find(entityId);
  return it != loadingRewards_.end() ? it->second : 0;
}

// Ids and rewards join the cargo as soon as each show is requested, so Hp() and the worth are
// already right on return; the show callback only puts the piece into its slot.
void PlayerEntity::InitFrags(int energyCount) {
  auto* stones = GF::DataTable ? GF::DataTable->GetDataTable<StoneTable>() : nullptr;
  PlayerData* data = playerDt_.Get();
  if (energyCount <= 0 || !stones || !data || !GF::Entity) return;
  const eng::Ref<PlayerEntity> self(this);
  // Captured so that a late callback can tell whether the vehicle object still carries the id it
  // had when the fragment was requested.
  const int vehicleId = Id();
  for (int i = 0; i < energyCount; ++i) {
    const int stoneId = data->GetRandomStoneId();
    const StoneTable* row = stones->GetDataRow(stoneId);
    if (!row) {
      eng::Log::Error(
          "PlayerEntity {}: the starting ore names stone {}, which "
          "is no StoneTable row.",
          Id(), stoneId);
      continue;
    }
    // Taken from Hp() and not from i, so a skipped stone row leaves no gap in the stack. It is
    // fixed here because the cargo may have changed by the time the callback runs.
    const eng::Vec3 slot = CalculateFragPos(Hp());
    auto parms = NewEntityParms();
    parms->Set(EntityParmKey::StoneData, row);
    parms->Set(EntityParmKey::IsCollected, true);
    parms->Set(EntityParmKey::OnShowEntity, [self, vehicleId, slot](fw::Entity& frag) {
      PlayerEntity* vehicle = self.Get();
      fw::EntityManager& manager = *frag.Manager();
      // Erased ahead of the check below, so a rejected fragment clears its entry too.
      if (vehicle) vehicle->loadingRewards_.erase(frag.Id());
      // The vehicle may have been hidden, or have lost this piece, while it
      // loaded.
      const bool wanted = vehicle && manager.IsValidEntity(vehicle->Entity()) && vehicle->Id() == vehicleId &&
                          vehicle->layerCenter_ && vehicle->Carries(frag.Id());
      if (!wanted) {
        EntityExtension::HideEntitySafe(manager, frag.Id());
        return;
      }
      manager.AttachEntity(frag, *vehicle->Entity(), vehicle->layerCenter_);
      eng::Node& node = frag.GetNode();
      // The slot is in the carriage's local space, so it can be applied only after the attachment
      // above.
      node.SetLocalPositionAndRotation(slot, eng::IdentityQuat());
      node.SetLocalScale(eng::Vec3(vehicle->fragSize));
    });
    const int id = EntityExtension::ShowEntity<StoneFragEntity>(*GF::Entity, row->FragPfb(), Const::EntityGroup::Item,
                                                                std::move(parms));
    loadingRewards_[id] = row->FragReward();
    AddStoneId(id, row->FragReward());
    RefreshWeaponPoint();
    SetWeaponLv(LayerCountOf(Hp()));
  }
}

int PlayerEntity::CargoMax() const {
  const PlayerData* data = playerDt_.Get();
  if (isLocalPlayer_ || !data || npcCargoLayersAboveStart_ < 0) return -1;
  // A negative starting level counts as 0. Starting at 2 layers with 3 allowed above that, and 25
  // slots per layer, the bound is 125 fragments.
  return (std::max(0, data->weaponLv) + npcCargoLayersAboveStart_) * fragRowCol.x * fragRowCol.y;
}

void PlayerEntity::CollectFragUpdater() {
  const float now = GetTime().GameTime();
  if (now - lastCollectTime_ < collectInterval) return;
  // A full rival leaves the ore lying for the others: bursts and debris would otherwise grow one
  // rival far past what its level was tuned for.
  const int cargoMax = CargoMax();
  // With a bound of 125, 122 fragments aboard and 8 per sweep, room is 3. Cargo already over the
  // bound gives a negative room, which ends the sweep below.
  const int room = cargoMax < 0 ? maxCollectCount : std::min(maxCollectCount, cargoMax - Hp());
  if (room <= 0) return;
  eng::PhysicsWorld::Of(GetWorld())
      .OverlapSphere(GetNode().Position(), castFragRadius, collectFragMask_, overlapBuffer_);
  int collected = 0;
  for (eng::Collider* collider : overlapBuffer_) {
    // The limit counts fragments taken, not colliders seen, so colliders that yield nothing do not
    // use it up.
    if (collected >= room) break;
    auto* frag = collider->GetNode().GetComponentInParent<StoneFragEntity>();
    if (!frag || !frag->CheckCollectable()) continue;
    CollectFrag(*frag);
    ++collected;
  }
  // Only a sweep that took something starts the wait; after an empty one the next step may try
  // again at once.
  if (collected > 0) lastCollectTime_ = now;
}

bool PlayerEntity::CheckCollectCD() const { return GetTime().GameTime() - lastCollectTime_ > collectInterval; }

// The fragment counts as cargo and towards the weapon level at once, while it is still in flight;
// only the weapon mount waits for the landing.
void PlayerEntity::CollectFrag(StoneFragEntity& fragEntity) {
  fw::Entity* entity = fragEntity.Entity();
  if (!GF::Entity || !entity || !layerCenter_) return;
  fragEntity.OnCollected();
  // Attaching comes before the measuring and the tweens, which all work in the carriage's local
  // space.
  GF::Entity->AttachEntity(*entity, *Entity(), layerCenter_);
  eng::Node& node = fragEntity.GetNode();
  const eng::Vec3 target = CalculateFragPos(Hp());
  // A fifth of a second per unit of distance: 3 units take 0.6 s, and anything beyond 5 units
  // takes 1 s.
  const float duration = std::min(1.0f, glm::distance(target, node.LocalPosition()) * 0.2f);
  eng::TweenManager& tweens = eng::TweenManager::Of(GetWorld());
  tweens.Scale(&node, eng::Vec3(fragSize), duration).SetEase(eng::Ease::InCubic);
  tweens.LocalRotate(&node, eng::IdentityQuat(), duration).SetEase(eng::Ease::Linear);
  const eng::Ref<PlayerEntity> self(this);
  tweens.LocalJump(&node, target, 2.0f, 1, duration).SetEase(eng::Ease::InCubic).OnComplete([self] {
    if (PlayerEntity* vehicle = self.Get()) vehicle->RefreshWeaponPoint();
  });
  AddStoneId(entity->Id(), fragEntity.RewardCoins());
  SetWeaponLv(LayerCountOf(Hp()));
}

void PlayerEntity::RefreshWeaponPoint() {
  if (!weaponPoint_) return;
  // A partial layer lifts the mount by a full slot: 26 fragments in layers of 25 put it at 0.4
  // with slots of 0.2.
  const float target = fragSize * static_cast<float>(LayerCountOf(Hp()));
  eng::Vec3 end = weaponPoint_->LocalPosition();
  // One second per unit of height, at most 1 s, so rising by one 0.2 layer takes 0.2 s.
  const float duration = std::min(1.0f, std::fabs(end.y - target));
  end.y = target;
  eng::TweenManager& tweens = eng::TweenManager::Of(GetWorld());
  // The newest height wins; an older tween would fight it.
  tweens.Kill(weaponPoint_);
  tweens.LocalMove(weaponPoint_, end, duration).SetEase(eng::Ease::Linear);
}

void PlayerEntity::SellFrags(int eachSellNum, eng::Node* sellStonePoint) {
  if (!sellStonePoint) {
    eng::Log::Warning("PlayerEntity {}: a sell point without a sellStonePoint sells nothing.", Id());
    return;
  }
  if (!GF::Entity) return;
  fw::EntityManager& manager = *GF::Entity;
  const eng::Vec3 destination = sellStonePoint->Position();
  for (int i = 0; i < eachSellNum && !stoneFragList_.empty(); ++i) {
    // Selling from the top leaves every remaining fragment in the slot that matches its index.
    const int idx = Hp() - 1;
    const int id = stoneFragList_[idx];
    StoneFragEntity* frag = FragOf(id);
    if (!frag) {
      // Still loading: there is nothing to fly to the point, so it is paid for at once.
      const int reward = RewardOf(id);
      EntityExtension::HideEntitySafe(manager, id);
      RemoveStoneByIndex(idx, reward);
      if (GF::UserData) GF::UserData->AddMONEY(reward);
      continue;
    }
    eng::Node& node = frag->GetNode();
    const int reward = frag->RewardCoins();
    manager.DetachEntity(*frag->Entity());
    StopFlight(node);
    // The reward travels with the fragment: the worth falls on departure, the money comes on
    // landing.
    frag->SetSaleReward(reward);
    const eng::Ref<PlayerEntity> self(this);
    // Each later piece flies 0.02 s longer, so they land one after another: the first after 0.4 s,
    // the tenth after 0.58 s.
    eng::TweenManager::Of(GetWorld())
        .Jump(&node, destination, 2.0f, 1, 0.4f + 0.02f * static_cast<float>(i))
        .SetEase(eng::Ease::InCubic)
        .OnComplete([self, id, destination] {
          if (!GF::Entity) return;
          // Looked up again by id, since the fragment may have been hidden during the flight; then
          // nothing is paid.
          StoneFragEntity* landed = EntityExtension::LogicAs<StoneFragEntity>(*GF::Entity, id);
          const int paid = landed ? landed->TakeSaleReward() : 0;
          // One running "+$N" over the point counts the landings, where a text per fragment heaped up.
          PlayerEntity* vehicle = self.Get();
          if (vehicle && paid > 0) vehicle->salePop_.Add(*GF::Entity, destination + eng::kUp * kSalePopHeight, paid);
          // Kept apart from the vehicle check, so the money is still credited when the seller has
          // gone before the landing.
          if (GF::UserData && paid > 0) GF::UserData->AddMONEY(paid);
          EntityExtension::HideEntitySafe(*GF::Entity, id);
        });
    RemoveStoneByIndex(idx, reward);
    SetWeaponLv(LayerCountOf(Hp()));
    RefreshWeaponPoint();
  }
}

// Whole fragments are spent and no change is given: a cost of 25 met with pieces worth 10 runs 25,
// 15, 5, -5, so three pieces go.
bool PlayerEntity::UpgradeByOre(int costNum, const eng::Vec3& movePoint) {
  if (stoneWorth_ < costNum || !GF::Entity) return false;
  fw::EntityManager& manager = *GF::Entity;
  const int uiLayer = eng::Layers::NameToLayer("UI");
  CameraFollower* rig = CameraFollower::Instance();
  const eng::Camera* mainCamera = rig ? rig->mainCam() : nullptr;
  const eng::Camera* uiCamera = GF::UICamera;
  // A group size of 0 in the configuration would divide by zero.
  const int group = std::max(1, sellCountGroup_);
  for (int c = 0; !stoneFragList_.empty(); ++c) {
    const int idx = Hp() - 1;
    const int id = stoneFragList_[idx];
    StoneFragEntity* frag = FragOf(id);
    // Read before the fragment is detached or hidden, and valid for one that is still loading.
    const int reward = RewardOf(id);
    if (frag) {
      manager.DetachEntity(*frag->Entity());
      eng::Node& node = frag->GetNode();
      StopFlight(node);
      node.SetLayerRecursively(uiLayer);
      if (mainCamera && uiCamera) {
        // Projecting through the main camera and back through the UI camera keeps the piece at the
        // same place on screen as it changes layers.
        node.SetPosition(uiCamera->ViewportToWorldPoint(mainCamera->WorldToViewportPoint(node.Position())));
      }
      // Integer division sends the pieces in waves: with groups of 10 and an interval of 0.1,
      // pieces 0 to 9 add nothing and 10 to 19 add 0.1 s. The height term uses the position after
      // the move into the UI camera's view.
      const float duration =
          sellInterval_ * static_cast<float>(c / group) + std::fabs(node.Position().y - movePoint.y) * 0.2f;
      eng::TweenManager::Of(GetWorld())
          .Jump(&node, movePoint, 0.1f, 1, duration)
          .SetEase(eng::Ease::InCubic)
          .OnComplete([id] {
            // Landing only removes the piece; its worth was already deducted when it left the
            // stack.
            if (GF::Entity) EntityExtension::HideEntitySafe(*GF::Entity, id);
          });
    } else {
      EntityExtension::HideEntitySafe(manager, id);
    }
    RemoveStoneByIndex(idx, reward);
    SetWeaponLv(LayerCountOf(Hp()));
    RefreshWeaponPoint();
    costNum -= reward;
    if (costNum <= 0) {
      SetPlayerLV(PlayerLV() + 1);
      return true;
    }
  }
  // An empty stack arrives here without entering the loop, so even a cost of 0 raises no level.
  return false;
}

}  // namespace game
