// The parameter dictionary that every entity show passes as its user data: text keys to values of any
// kind. The caller makes a new one per show (NewEntityParms) and hands it over; the shown entity holds it
// as its EntityParms and empties it when hidden, so the caller must not reuse it.
//
//   auto parms = NewEntityParms();
//   (*parms)[EntityParmKey::position] = eng::Vec3(0, 1, 0);
//   (*parms)[EntityParmKey::OnShow] = EntityCallback([](fw::Entity& e) { ... });
//
// Callbacks go in as the two callback types below (not as bare lambdas): a reader tells the kinds
// apart by type and skips one of the other kind.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace fw {
class Entity;
}

namespace game {

class EntityBase;

using EntityParmMap = std::map<std::string, std::any, std::less<>>;
using EntityParmsPtr = std::shared_ptr<EntityParmMap>;

// Takes the logic object that was shown.
using EntityLogicCallback = std::function<void(EntityBase&)>;
// Takes the framework entity that was shown (its id, node and logic).
using EntityCallback = std::function<void(fw::Entity&)>;

inline EntityParmsPtr NewEntityParms() { return std::make_shared<EntityParmMap>(); }

// The keys the game's logics read; each text is the member's own name.
struct EntityParmKey {
  static constexpr std::string_view position = "position";
  static constexpr std::string_view rotation = "rotation";
  static constexpr std::string_view localScale = "localScale";
  static constexpr std::string_view layer = "layer";
  static constexpr std::string_view LifeTime = "LifeTime";
  static constexpr std::string_view SortLayer = "SortLayer";
  static constexpr std::string_view OnShow = "OnShow";
  static constexpr std::string_view AttachTo = "AttachTo";
  static constexpr std::string_view StoneData = "StoneData";
  static constexpr std::string_view IsCollected = "IsCollected";
  static constexpr std::string_view OnAfterShow = "OnAfterShow";
  static constexpr std::string_view WeaponData = "WeaponData";
  static constexpr std::string_view OwnerId = "OwnerId";
  static constexpr std::string_view OnDestroyTarget = "OnDestroyTarget";
  static constexpr std::string_view AtkTarget = "AtkTarget";
  static constexpr std::string_view MoveSpeed = "MoveSpeed";
  static constexpr std::string_view DamageRatio = "DamageRatio";
  static constexpr std::string_view OnHitTarget = "OnHitTarget";
  static constexpr std::string_view LevelData = "LevelData";
  static constexpr std::string_view PlayerData = "PlayerData";
  static constexpr std::string_view OnPlayerDestroyed = "OnPlayerDestroyed";
};

// Typed reads of one key. Numbers are taken in any of the C++ spellings a caller may write (3, 3.0f,
// 3.0); everything else must be of exactly the type asked for.
struct EntityParm {
  // The value when the key holds exactly a T; null when it is absent or of another type.
  template <typename T>
  static const T* Find(const EntityParmMap& parms, std::string_view key) {
    auto it = parms.find(key);
    return it == parms.end() ? nullptr : std::any_cast<T>(&it->second);
  }
  static bool Has(const EntityParmMap& parms, std::string_view key) { return parms.find(key) != parms.end(); }
  static std::optional<float> Float(const EntityParmMap& parms, std::string_view key);
  static std::optional<int> Int(const EntityParmMap& parms, std::string_view key);
  static std::optional<bool> Bool(const EntityParmMap& parms, std::string_view key);
  static std::optional<eng::Vec3> Vec3(const EntityParmMap& parms, std::string_view key);
  // A std::string, std::string_view or C string.
  static std::optional<std::string> Text(const EntityParmMap& parms, std::string_view key);
};

}  // namespace game
