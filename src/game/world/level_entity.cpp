/*
 * Follows a level's vehicles and blades by entity id. Each show request returns an id, and the
 * success or failure event that comes later is matched against the lists holding it. A vehicle's
 * id goes into two lists: loadTaskList_ drains as shows finish and gives readiness, while
 * playersIdList_ shrinks as vehicles are lost and gives the win. OnShow subscribes before LoadMap
 * requests a show; LoadMap empties the lists and SpawnMapObjects fills them. isGameOver_ is a
 * latch held until the next LoadMap: while it is set, destroyed vehicles are ignored and readiness
 * is not granted.
 */
#include "game/world/level_entity.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_events.h"
#include "framework/entity/entity_manager.h"
#include "framework/event/event_manager.h"
#include "game/core/builtin_view_component.h"
#include "game/core/gf.h"
#include "game/data/level_table.h"
#include "game/entities/entity_extension.h"
#include "game/entities/player_data.h"
#include "game/entities/vehicle.h"
#include "game/world/camera_follower.h"
#include "game/world/height_map.h"
#include "game/world/spin_blade_point.h"

namespace game {
namespace {

constexpr std::string_view kVehicleAsset = "Vehicle";
constexpr std::string_view kVehicleLogic = "PlayerEntity";
constexpr std::string_view kSpinBladeAsset = "SpinBlade";
constexpr std::string_view kSpinBladeLogic = "SpinBladeEntity";

// Erases the first match. The result says whether the id was listed, which is how the event
// handlers tell this level's own entities from others and a first report from a repeated one.
bool Remove(std::vector<int>& list, int id) {
  auto it = std::find(list.begin(), list.end(), id);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

LevelEntity* LevelEntity::instance_ = nullptr;

void LevelEntity::OnInit(const std::any& userData) { EntityBase::OnInit(userData); }

void LevelEntity::OnShow(const std::any& userData) {
  // Set ahead of the base call, so code that runs inside it already gets this level from
  // Instance().
  instance_ = this;
  EntityBase::OnShow(userData);
  if (GF::Event) {
    showSuccess_ = GF::Event->Subscribe<fw::ShowEntitySuccessEventArgs>(
        [this](fw::ShowEntitySuccessEventArgs& e) { OnShowEntitySuccess(e); });
    showFailure_ = GF::Event->Subscribe<fw::ShowEntityFailureEventArgs>(
        [this](fw::ShowEntityFailureEventArgs& e) { OnShowEntityFailure(e); });
  } else {
    eng::Log::Error("LevelEntity: there is no event bus; the level will not see its vehicles load.");
  }
  const EntityParmMap* parms = EntityParms();
  levelData_ = parms ? parms->Get(EntityParmKey::LevelData, nullptr) : nullptr;
  // Logged only: LoadMap does not read the table, so the map objects are spawned even when it is
  // null.
  if (!levelData_) eng::Log::Error("LevelEntity '{}' was shown without \"LevelData\".", Id());
  LoadMap(levelData_);
}

// The subscriptions end first, so a show that completes after the hide no longer changes the
// lists.
void LevelEntity::OnHide(bool isShutdown, const std::any& userData) {
  showSuccess_.Reset();
  showFailure_.Reset();
  EntityBase::OnHide(isShutdown, userData);
}

void LevelEntity::OnDestroy() {
  // Another level may have been shown since and taken the pointer; it must not be cleared by this
  // one's end.
  if (instance_ == this) instance_ = nullptr;
}

// Resets what an earlier show of the same instance left behind. The reset has to precede
// SpawnMapObjects, which appends to these lists. The game-over callback and player_ are not reset
// here.
void LevelEntity::LoadMap(const LevelTable*) {
  isGameOver_ = false;
  loadTaskList_.clear();
  playersIdList_.clear();
  bladeLoadList_.clear();
  localPlayerId_ = 0;
  isAllReady_ = false;
  // Spawning does not wait for this routine to finish.
  StartRoutine(ClearHeightMap());
  SpawnMapObjects();
}

eng::Routine LevelEntity::ClearHeightMap() {
  eng::Camera* camera = HeightMap::FindCamera(GetNode());
  if (!camera) {
    eng::Log::Warning("LevelEntity '{}': no camera under \"Map\" draws the height map.", GetNode().Name());
    co_return;
  }
  co_await HeightMap::Clear(*camera);
}

// Readiness is granted only in FinishLoadTask, when a pending vehicle's show ends, so a level
// without spawn points stays unready.
void LevelEntity::SpawnMapObjects() {
  const std::vector<PlayerData*> spawnPoints = GetNode().GetComponentsInChildren<PlayerData>();
  if (spawnPoints.empty()) eng::Log::Warning("Level '{}' has no vehicle spawn point.", GetNode().Name());
  for (PlayerData* spawnPoint : spawnPoints) {
    const int id = SpawnPlayers(*spawnPoint);
    // Zero means none chosen yet: the first spawn point marked local wins, and later ones leave
    // the id alone.
    if (spawnPoint->isLocalPlayer && localPlayerId_ == 0) localPlayerId_ = id;
    loadTaskList_.push_back(id);
    playersIdList_.push_back(id);
  }
  // Blades have a list of their own, so readiness does not wait for them.
  for (SpinBladePoint* point : GetNode().GetComponentsInChildren<SpinBladePoint>()) {
    bladeLoadList_.push_back(SpawnSpinBlade(*point));
  }
}

int LevelEntity::SpawnPlayers(PlayerData& playerDt) {
  EntityParmsPtr parms = NewEntityParms();
  parms->Set(EntityParmKey::position, playerDt.GetNode().Position());
  parms->Set(EntityParmKey::rotation, playerDt.GetNode().EulerAngles());
  parms->Set(EntityParmKey::PlayerData, &playerDt);
  // A vehicle may outlive this show of the level (or the instance): the callback checks it first.
  parms->Set(EntityParmKey::OnPlayerDestroyed, [self = eng::Ref<LevelEntity>(this)](bool isLocalPlayer, int playerId) {
    if (LevelEntity* level = self.Get()) level->OnPlayerDestroyed(isLocalPlayer, playerId);
  });
  return EntityExtension::ShowEntity(*Entity()->Manager(), kVehicleAsset, kVehicleLogic, Const::EntityGroup::Player,
                                     std::move(parms));
}

int LevelEntity::SpawnSpinBlade(SpinBladePoint& point) {
  EntityParmsPtr parms = NewEntityParms();
  parms->Set(EntityParmKey::position, point.GetNode().Position());
  parms->Set(EntityParmKey::rotation, point.GetNode().EulerAngles());
  return EntityExtension::ShowEntity(*Entity()->Manager(), kSpinBladeAsset, kSpinBladeLogic,
                                     Const::EntityGroup::Default, std::move(parms));
}

// An id whose logic is not found as a Vehicle is skipped.
void LevelEntity::SetPlayersSteerable(bool steer) {
  fw::EntityManager& manager = *Entity()->Manager();
  for (int id : playersIdList_) {
    if (auto* vehicle = EntityExtension::LogicAs<Vehicle>(manager, id)) vehicle->SetSteerable(steer);
  }
}

// The local player's loss is decided first, whatever the number of rivals. Otherwise, with 11
// (local), 12 and 13 in the list, losing 12 leaves two and play goes on; losing 13 leaves one, a
// win. A second report of 12 finds nothing to remove and changes nothing.
void LevelEntity::OnPlayerDestroyed(bool isLocalPlayer, int playerId) {
  if (isGameOver_ || !Available()) return;
  if (isLocalPlayer) {
    OnGameOver(false);
    return;
  }
  if (!Remove(playersIdList_, playerId)) return;
  if (playersIdList_.size() <= 1) OnGameOver(true);
}

void LevelEntity::OnGameOver(bool isWin) {
  // Set before the callback runs, so a vehicle destroyed from inside it can not decide the end
  // again.
  isGameOver_ = true;
  SetPlayersSteerable(false);
  if (gameOverCallback_) {
    // A copy: the callback may set a new one.
    const GameOverCallbackType callback = gameOverCallback_;
    callback(isWin);
  }
}

void LevelEntity::OnShowEntitySuccess(fw::ShowEntitySuccessEventArgs& e) {
  fw::Entity* entity = e.Entity();
  // The entity may have been hidden (and its instance reused) before the event came.
  const bool current = entity && entity->Id() == e.EntityId();
  if (current && e.EntityLogicType() == kVehicleLogic) {
    auto* vehicle = EntityExtension::LogicAs<Vehicle>(entity);
    if (vehicle && vehicle->IsLocalPlayer()) {
      player_.Reset(vehicle);
      // The level owns the camera target: it alone sees its local vehicle show, behind the menu as in play.
      if (CameraFollower* follower = CameraFollower::Instance()) follower->SetFollowTarget(&vehicle->GetNode());
    }
  }
  // Remove stands first in the condition so that the id leaves the list even when the entity is no
  // longer current; only a current one is attached.
  if (Remove(bladeLoadList_, e.EntityId()) && current) Entity()->Manager()->AttachEntity(*entity, *Entity());
  // Done for a stale vehicle too, or its id would hold back readiness for good. A blade's id is
  // not in that list and has no effect.
  FinishLoadTask(e.EntityId());
}

void LevelEntity::OnShowEntityFailure(fw::ShowEntityFailureEventArgs& e) {
  Remove(bladeLoadList_, e.EntityId());
  // Blades and entities the level did not ask for stop here; only a pending vehicle goes on.
  if (!Contains(loadTaskList_, e.EntityId())) return;
  if (e.EntityId() == localPlayerId_) {
    // Without the player's vehicle the rivals would fight each other and the last one standing would
    // hand the player a win.
    eng::Log::Error("Level '{}': the player's vehicle from template '{}' could not be shown; the level is lost.",
                    GetNode().Name(), e.EntityAssetName());
    // Taken out before OnGameOver, which goes through this list to switch off steering.
    Remove(playersIdList_, e.EntityId());
    Remove(loadTaskList_, e.EntityId());
    isAllReady_ = false;
    OnGameOver(false);
    TellPlayer("The level can not start: its vehicle could not be loaded.");
    return;
  }
  eng::Log::Error("Level '{}': the vehicle from template '{}' could not be shown; the level goes on without it.",
                  GetNode().Name(), e.EntityAssetName());
  // No win is tested here. With 11 (local), 12 and 13, a failed 12 leaves two ids, and destroying
  // 13 later wins.
  Remove(playersIdList_, e.EntityId());
  FinishLoadTask(e.EntityId());
}

// With 11 and 12 pending, finishing 11 leaves the level unready and finishing 12 makes it ready.
// An unlisted id returns before readiness is touched.
bool LevelEntity::FinishLoadTask(int id) {
  if (!Remove(loadTaskList_, id)) return false;
  // A level that lost its player's vehicle stays unready: there is nothing to start.
  isAllReady_ = loadTaskList_.empty() && !isGameOver_;
  return true;
}

void LevelEntity::TellPlayer(const std::string& content) {
  if (!GF::BuiltinView) {
    eng::Log::Error("There is no built-in view to tell the player: {}", content);
    return;
  }
  // The splash still covers a level that has not become ready.
  GF::BuiltinView->HideSplash(0.2f);
  GF::BuiltinView->ShowTips("Tips", content, "OK", "");
}

void LevelEntity::OnTriggerEnter(eng::Collider& other) {
  eng::RigidBody* body = other.AttachedRigidbody();
  // Colliders without a rigid body, and bodies whose node holds no entity, are left alone.
  if (!body) return;
  fw::Entity* entity = body->GetNode().GetComponent<fw::Entity>();
  if (!entity) return;
  if (auto* vehicle = body->GetNode().GetComponent<Vehicle>()) {
    // Falling out of the map is no kill: no explosion, no burst of ore.
    vehicle->OnPlayerDestroyed(false);
    return;
  }
  EntityExtension::HideEntitySafe(*Entity()->Manager(), entity->Id());
}

}  // namespace game
