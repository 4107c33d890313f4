// How the game shows and hides entities: serial ids, group names from Const::EntityGroup, asset names
// relative to the entity folder, hides that do nothing for an entity already gone, and floating texts.
// `eCom` is the entity manager.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/math.h"
#include "framework/entity/entity_logic.h"
#include "framework/entity/entity_manager.h"
#include "game/core/const.h"
#include "game/entities/entity_parms.h"

namespace game {

struct EntityExtension {
  // Returns the new entity id at once; the show completes on a later frame.
  static int ShowEntity(fw::EntityManager& eCom, std::string_view pfbName, std::string_view logicName,
                        Const::EntityGroup eGroup, int priority, EntityParmsPtr parms);
  static int ShowEntity(fw::EntityManager& eCom, std::string_view pfbName, std::string_view logicName,
                        Const::EntityGroup eGroup, EntityParmsPtr parms) {
    return ShowEntity(eCom, pfbName, logicName, eGroup, 0, std::move(parms));
  }
  // The logic class by type; it must be registered with the manager's logic registry.
  template <typename T>
  static int ShowEntity(fw::EntityManager& eCom, std::string_view pfbName, Const::EntityGroup eGroup, int priority,
                        EntityParmsPtr parms) {
    std::string name = eCom.LogicRegistry().NameOf<T>();
    // An unregistered class still gets its id; the show then fails with the class named.
    if (name.empty()) name = typeid(T).name();
    return ShowEntity(eCom, pfbName, name, eGroup, priority, std::move(parms));
  }
  template <typename T>
  static int ShowEntity(fw::EntityManager& eCom, std::string_view pfbName, Const::EntityGroup eGroup,
                        EntityParmsPtr parms) {
    return ShowEntity<T>(eCom, pfbName, eGroup, 0, std::move(parms));
  }

  // The entity's logic as a T: null for no entity or a logic of another class.
  template <typename T>
  static T* LogicAs(const fw::Entity* entity) {
    return entity ? dynamic_cast<T*>(entity->Logic()) : nullptr;
  }
  // The same for the entity that the manager shows under `entityId`.
  template <typename T>
  static T* LogicAs(const fw::EntityManager& eCom, int entityId) {
    return LogicAs<T>(eCom.GetEntity(entityId));
  }

  // 1, 2, 3, ... for the whole run; never reused.
  static int GenerateEntityId();

  // Hides every shown entity of the group; a blank name is logged and hides nothing.
  static void HideGroup(fw::EntityManager& eCom, std::string_view groupName);
  // Hides (or cancels) the entity if it is still shown or loading; nothing otherwise.
  static void HideEntitySafe(fw::EntityManager& eCom, int entityId);
  static void HideEntitySafe(fw::EntityManager& eCom, const fw::EntityLogic* logic);

  // A "Effect/MoneyText" entity whose text grows from nothing while it rises from `startPos` to `endPos`
  // over `duration`, then fades out in 0.25 s and hides; on unscaled time, so it plays while paused.
  static int ShowPopText(fw::EntityManager& eCom, const eng::Vec3& startPos, const eng::Vec3& endPos,
                         std::string content, float duration) {
    return ShowPopText(eCom, kMoneyTextPfb, startPos, endPos, std::move(content), duration);
  }
  // The same from another text asset (a colour of its own).
  static int ShowPopText(fw::EntityManager& eCom, std::string_view pfbName, const eng::Vec3& startPos,
                         const eng::Vec3& endPos, std::string content, float duration);
  static constexpr std::string_view kMoneyTextPfb = "Effect/MoneyText";
  // The particle effect "Effect/<emojiName>", growing and rising the same way (OutCubic), hidden 0.2 s
  // after it arrives or by its own lifetime, whichever comes first.
  static int ShowPopEmoji(fw::EntityManager& eCom, std::string_view emojiName, const eng::Vec3& startPos,
                          const eng::Vec3& endPos, float duration);

 private:
  static int entityId;
};

}  // namespace game
