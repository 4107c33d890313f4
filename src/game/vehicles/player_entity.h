// PlayerEntity: the logic of every vehicle in a level, the player's and each computer-driven rival's.
// All vehicles come from the one "Vehicle" template; the spawn point (PlayerData) handed over at show
// decides whose it is, its upgrade level and its starting cargo. The cargo is wealth and health at
// once: Hp is the number of ore fragments stacked in the carriage.
//
// One class, four concerns, one source file each:
//   player_entity.cpp          set-up, skin, upgrade level, stats, level text, drum glow
//   player_entity_driving.cpp  the physics step: controllers, movement, drum, speed
//   player_entity_cargo.cpp    collecting, carriage layers, selling, paying for upgrades
//   player_entity_combat.cpp   seek view, firing, damage, destruction
//
// Show parameters: "PlayerData" (PlayerData*, needed), "OnPlayerDestroyed" (PlayerDestroyedCallback,
// needed), and the placement keys "position" and "rotation".
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_hit.h"
#include "framework/event/event_subscription.h"
#include "game/entities/hit_flash.h"
#include "game/entities/running_pop_text.h"
#include "game/entities/vehicle.h"

namespace eng {
class CapsuleCollider;
class Collider;
class Node;
class ParticleSystem;
class Renderer;
class RigidBody;
class SpriteRenderer;
class TriggerSensor;
}  // namespace eng

namespace game {

class PlayerData;
class StoneFragEntity;
class StoneTable;
class UpgradeTable;
class UserDataChangedEventArgs;
class WeaponEntity;
class WeaponTable;

class PlayerEntity : public Vehicle {
 public:
  PlayerEntity();
  ~PlayerEntity() override;

  // ---- Set-up, skin, level and stats (player_entity.cpp) ----

  // Tuning fields, set on the template.
  float turnDirSmooth = 10.0f;
  eng::Vec2i fragRowCol{5, 5};  // slots per carriage layer along the vehicle's x and z
  float fragSize = 0.2f;        // edge of a slot; also the scale of carried fragments
  float collectInterval = 0.2f;
  int maxCollectCount = 8;
  float lvUIOffsetY = 0.5f;
  float sensorAngle = 90.0f;
  float sensorDistance = 5.0f;
  float fragExplosionPower = 5.0f;
  float expPowerDeath = 7.0f;
  float extendBrushWidth = 0.2f;
  float castFragRadius = 2.0f;
  std::string _EmissionColor = "_EmissionColor";
  eng::Color _EmissionRed = eng::Color::Red();

  void OnInit(const std::any& userData) override;
  void OnShow(const std::any& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnHide(bool isShutdown, const std::any& userData) override;

  void InitNodesLayer();
  // The cone is sized from sensorDistance and sensorAngle; the arguments are not read.
  void InitSensor(float distance, float angle);
  // Activates the skin of upgrade level `pLv` and mounts its weapon.
  void SetPlayerSkin(int pLv, bool isUpgrade);
  void OnPlayerLvChanged(int pLv, bool isUpgrade) { SetPlayerSkin(pLv, isUpgrade); }
  void SetPlayerColor(bool isLocalPlayer);
  void SetLvText(int lv);
  void OnWeaponLvChanged(int layerCount) { SetLvText(layerCount); }
  void PlayerLvUIBillboard();
  void OnUserDataChanged(const void* sender, UserDataChangedEventArgs& e);
  void OnDestroyTarget() {}
  eng::Node* GetAimNode() const override;
  int GetOreWorth() const { return StoneWorth(); }

  PlayerData* PlayerDt() const;
  void SetPlayerDt(PlayerData* data);
  bool Destroyed() const override { return destroyed_; }
  void SetDestroyed(bool destroyed) { destroyed_ = destroyed; }
  int Hp() const { return static_cast<int>(stoneFragList_.size()); }
  // The most fragments this vehicle's sweep fills its carriage to, or -1 for no bound: a rival may
  // hold its starting layers and GameConfig's NpcCargoLayersAboveStart more, the player any number.
  int CargoMax() const;
  bool IsLocalPlayer() const override { return isLocalPlayer_; }
  void SetIsLocalPlayer(bool isLocal);
  bool Steerable() const { return steerable_; }
  void SetSteerable(bool steerable) override;
  int WeaponLv() const { return weaponLv_; }
  void SetWeaponLv(int layerCount);
  int PlayerLV() const { return playerLV_; }
  // A level above the table's largest id is ignored; a missing row is logged and changes nothing.
  void SetPlayerLV(int level);
  float GrindEmissionDamping() const { return grindEmissionDamping_; }
  void SetGrindEmissionDamping(float damping);
  int SparkEmissionNum() const { return sparkEmissionNum_; }
  void SetSparkEmissionNum(int perSecond);
  int StoneWorth() const { return stoneWorth_; }
  // Stores max(0, worth); the player's vehicle announces it as a STONE change.
  void SetStoneWorth(int worth);

  // Row of the current upgrade level; null until a level is set.
  const UpgradeTable* LvData() const { return pLvData_; }
  const WeaponTable* WeaponData() const { return weaponData_; }
  WeaponEntity* Weapon() const;
  int WeaponEntityId() const { return weaponEntityId_; }
  float AtkRatio() const { return atkRatio_; }
  float AtkFreq() const { return atkFreq_; }

  // ---- Driving (player_entity_driving.cpp) ----

  // Every fixed step while shown: controller (while steerable), sensor levelling, stone breaking,
  // hardness and speed, drum glow, then the collection sweep.
  void FixedUpdate() override;
  // The player's vehicle follows the joystick, a rival its AI; then the weapon rule.
  virtual void UpdateController();
  void JoystickController();
  void AIController();
  // Whether an asleep rival wakes in this step: the player has come within the trigger distance, or
  // it has been hit (its cargo, which only damage takes, is smaller than in the step before).
  bool AIProvoked(const PlayerData& data, const eng::Vec3& position);
  // One step along the patrol path: the point reached advances the index and sets no velocity.
  void AIPatrol(const PlayerData& data, const eng::Vec3& position);
  // A rival shoots only once awake, and a sleepy one only npcFireDelay seconds after waking.
  bool AIMayFire() const;
  // The player's vehicle when it is within the spawn point's attack range, else null.
  PlayerEntity* AIGetAttackTarget();
  void MoveStep(const eng::Vec3& dir);
  void LookForward(const eng::Vec3& dir);

  float CurMoveSpeed() const { return curMoveSpeed_; }
  float MoveSpeedScale() const { return moveSpeedScale_; }
  const eng::Vec3& MoveDir() const { return moveDir_; }
  bool AIActive() const { return aiActive_; }
  int AIPathIdx() const { return aiPathIdx_; }

  // ---- Ore cargo (player_entity_cargo.cpp) ----

  // Local position, relative to the carriage's centre, of slot `eCount`.
  eng::Vec3 CalculateFragPos(int eCount) const;
  // (full layers, fragments of the partial layer) for `eCount` fragments.
  eng::Vec2i GetLayerInfo(int eCount) const;
  // Layers that `count` fragments occupy, a partial top layer included.
  int LayerCountOf(int count) const;
  void AddStoneId(int stoneId, int worth);
  void RemoveStoneByIndex(int idx, int worth);
  void RemoveStoneById(int id, int worth);
  // Fills the carriage with `energyCount` new fragments drawn from the spawn point's stone kinds.
  void InitFrags(int energyCount);
  void CollectFragUpdater();
  bool CheckCollectCD() const;
  void CollectFrag(StoneFragEntity& fragEntity);
  void RefreshWeaponPoint();
  // Sells up to `eachSellNum` fragments from the top; each credits its reward when it lands.
  void SellFrags(int eachSellNum, eng::Node* sellStonePoint);
  // Pays `costNum` in ore (top first) and raises the level; false when the worth does not cover it.
  bool UpgradeByOre(int costNum, const eng::Vec3& movePoint);

  // Entity ids of the carried fragments, bottom of the stack first.
  const std::vector<int>& StoneFragList() const { return stoneFragList_; }
  float LastCollectTime() const { return lastCollectTime_; }

  // ---- Combat (player_entity_combat.cpp) ----

  void OnSeekViewDetected(eng::Node& obj, eng::TriggerSensor& sensor);
  void OnSeekViewLostDetected(eng::Node& obj, eng::TriggerSensor& sensor);
  // The first vehicle of the seek list still in play; destroyed ones are dropped from the list.
  PlayerEntity* GetAtkTarget();
  void WeaponController();
  // A hit; true when it destroyed this vehicle.
  bool Damage(int attackerId, float atkRatio, bool energyPoolAnim) override;
  void DropFrag(int dropCount);
  // destroyByPlayer: an attack (explosion, sound, burst of ore) rather than the level's boundary.
  void OnPlayerDestroyed(bool destroyByPlayer) override;
  void ExplosionDeadFrags();
  // What a hit looks like: the body flashes and "-N" (the fragments knocked off) rises above it.
  void ShowHit(int lost);
  // A spin blade's cut (its entity id, the blade's height): it costs the vehicle nothing.
  void CutEnergyPool([[maybe_unused]] int attackerId, [[maybe_unused]] float height) override {}

  PlayerEntity* AtkTarget() const { return atkTarget_.Get(); }
  float LastFireTime() const { return lastFireTime_; }
  // Vehicles in the seek cone, in the order the targeting reads them.
  std::vector<PlayerEntity*> EnemiesInSeek() const;

 private:
  // Set-up helpers.
  void FindSkinNodes(eng::Node& skin);
  void MountWeapon(int vehicleEntityId, bool isUpgrade, fw::Entity& weapon);
  // Cargo helpers.
  bool Carries(int entityId) const;
  StoneFragEntity* FragOf(int entityId) const;
  // A carried fragment's reward, also while its show is still pending.
  int RewardOf(int entityId) const;

  // Set-up state.
  eng::Ref<PlayerData> playerDt_;
  bool isLocalPlayer_ = false;
  bool steerable_ = false;
  bool destroyed_ = false;
  int playerLV_ = 0;
  const UpgradeTable* pLvData_ = nullptr;
  float atkRatio_ = 0.0f;
  float atkFreq_ = 0.0f;
  int weaponLv_ = -1;
  int npcCargoLayersAboveStart_ = -1;
  int weaponEntityId_ = 0;
  eng::Ref<WeaponEntity> weaponEntity_;
  const WeaponTable* weaponData_ = nullptr;
  int stoneWorth_ = 0;
  float grindEmissionDamping_ = 0.0f;
  int sparkEmissionNum_ = -1;
  fw::EventSubscription userDataSubscription_;

  // Read from the configuration.
  float emissionRedSpeed_ = 1.0f;
  int sparkCount_ = 50;
  int sellCountGroup_ = 10;
  float sellInterval_ = 0.1f;
  float grindEmissionTrigger_ = 2.0f;

  // Nodes and components of the vehicle.
  eng::RigidBody* rBody_ = nullptr;
  eng::CapsuleCollider* bodyCollider_ = nullptr;
  eng::Node* layerCenter_ = nullptr;
  eng::Node* weaponPoint_ = nullptr;
  eng::CapsuleCollider* crackerCollider_ = nullptr;
  eng::SpriteRenderer* crackerBrushSpr_ = nullptr;
  eng::TriggerSensor* seekViewSensor_ = nullptr;
  eng::Node* playerLvUI_ = nullptr;
  eng::Node* sparkFx_ = nullptr;
  std::vector<eng::ParticleSystem*> sparkSystems_;  // the emitters under sparkFx_
  eng::Renderer* crackerRender_ = nullptr;
  std::vector<eng::Node*> backWheels_;
  std::vector<eng::Node*> frontWheels_;
  std::function<void()> mOnDestroyTargetCallback_;

  // Driving state.
  bool aiActive_ = false;
  int aiPathIdx_ = 0;
  float aiWokeAt_ = 0.0f;  // game time of waking
  int aiHpSeen_ = -1;      // cargo in the step before; -1 until the first AI step of a show
  eng::Vec3 moveDir_{0.0f};
  float curMoveSpeed_ = 0.0f;
  float moveSpeedScale_ = 1.0f;
  eng::LayerMask castStoneMask_ = 0;
  eng::LayerMask castFragMask_ = 0;
  eng::LayerMask collectFragMask_ = 0;
  // Reused by the per-step queries, so a steady step allocates nothing.
  std::vector<eng::Collider*> overlapBuffer_;
  std::vector<eng::SphereCastHit> castBuffer_;

  // Cargo state.
  std::vector<int> stoneFragList_;
  // Rewards of starting fragments, by entity id, until their show completes.
  std::unordered_map<int, int> loadingRewards_;
  float lastCollectTime_ = 0.0f;
  // The "+$N" that counts a sale's landings over the sell point.
  RunningPopText salePop_;

  // Combat state.
  std::vector<eng::Ref<PlayerEntity>> enemyInSeekList_;
  eng::Ref<PlayerEntity> atkTarget_;
  float lastFireTime_ = 0.0f;
  HitFlash hitFlash_;
};

}  // namespace game
