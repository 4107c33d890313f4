// The parameter dictionary that every entity show passes as its user data. Its keys are declared once,
// below, each with its text and its value type, so a caller neither spells a text nor casts. The caller
// makes a new dictionary per show (NewEntityParms) and hands it over; the shown entity holds it as its
// EntityParms and empties it when hidden, so the caller must not reuse it.
//
//   auto parms = NewEntityParms();
//   parms->Set(EntityParmKey::position, eng::Vec3(0, 1, 0));
//   parms->Set(EntityParmKey::OnShowEntity, [](fw::Entity& e) { ... });
//   if (const eng::Vec3* p = parms->Find(EntityParmKey::position)) ...
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "framework/fsm/typed_data.h"

namespace fw {
class Entity;
}

namespace game {

class EntityBase;
class LevelTable;
class PlayerData;
class Vehicle;
class StoneFragEntity;
class StoneTable;
class WeaponTable;

struct EntityParmDomain {
  static constexpr std::string_view kName = "Entity parameter";
};
using EntityParmMap = fw::TypedData<EntityParmDomain>;
using EntityParmsPtr = std::shared_ptr<EntityParmMap>;
template <typename T>
using EntityParm = fw::TypedKey<T, EntityParmDomain>;

// Takes the logic object that was shown.
using EntityLogicCallback = std::function<void(EntityBase&)>;
// Takes the framework entity that was shown (its id, node and logic).
using EntityCallback = std::function<void(fw::Entity&)>;
// Takes the ore fragment that was shown: the logic callback of a StoneFragEntity.
using StoneFragCallback = std::function<void(StoneFragEntity&)>;
// A projectile reached its target: (the target, the attack's damage ratio, the projectile's position).
using BulletHitCallback = std::function<void(Vehicle* hitTarget, float damageRatio, const eng::Vec3& hitPoint)>;
// One of the weapon's hits destroyed its target.
using DestroyTargetCallback = std::function<void()>;
// Run when a vehicle is destroyed: (whether it was the player's vehicle, its entity id).
using PlayerDestroyedCallback = std::function<void(bool isLocalPlayer, int entityId)>;

// The spawn point of a vehicle (a key of the class's own name cannot name the class inside the key list).
using SpawnPoint = PlayerData*;

inline EntityParmsPtr NewEntityParms() { return std::make_shared<EntityParmMap>(); }

// The keys the game's logics read; each text is the member's own name. "OnShow" and "OnAfterShow" carry a
// logic callback for one reader and an entity callback for another: one key of each kind, and a reader
// skips the other kind without a message.
struct EntityParmKey {
  static constexpr EntityParm<eng::Vec3> position{"position"};
  static constexpr EntityParm<eng::Vec3> rotation{"rotation"};
  static constexpr EntityParm<eng::Vec3> localScale{"localScale"};
  // A layer name.
  static constexpr EntityParm<std::string> layer{"layer"};
  static constexpr EntityParm<float> LifeTime{"LifeTime"};
  static constexpr EntityParm<int> SortLayer{"SortLayer"};
  // Run by a ParticleEntity.
  static constexpr EntityParm<EntityLogicCallback> OnShowLogic{"OnShow", true};
  // Run by a SampleEntity.
  static constexpr EntityParm<EntityCallback> OnShowEntity{"OnShow", true};
  static constexpr EntityParm<fw::Entity*> AttachTo{"AttachTo"};
  static constexpr EntityParm<const StoneTable*> StoneData{"StoneData"};
  static constexpr EntityParm<bool> IsCollected{"IsCollected"};
  // Run by a StoneFragEntity.
  static constexpr EntityParm<StoneFragCallback> OnAfterShowFrag{"OnAfterShow", true};
  // Run by a WeaponEntity.
  static constexpr EntityParm<EntityCallback> OnAfterShowEntity{"OnAfterShow", true};
  static constexpr EntityParm<const WeaponTable*> WeaponData{"WeaponData"};
  static constexpr EntityParm<int> OwnerId{"OwnerId"};
  static constexpr EntityParm<DestroyTargetCallback> OnDestroyTarget{"OnDestroyTarget"};
  static constexpr EntityParm<Vehicle*> AtkTarget{"AtkTarget"};
  static constexpr EntityParm<float> MoveSpeed{"MoveSpeed"};
  static constexpr EntityParm<float> DamageRatio{"DamageRatio"};
  static constexpr EntityParm<BulletHitCallback> OnHitTarget{"OnHitTarget"};
  static constexpr EntityParm<const LevelTable*> LevelData{"LevelData"};
  static constexpr EntityParm<SpawnPoint> PlayerData{"PlayerData"};
  static constexpr EntityParm<PlayerDestroyedCallback> OnPlayerDestroyed{"OnPlayerDestroyed"};
};

}  // namespace game
