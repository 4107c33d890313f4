#include "game/entities/weapon_registration.h"

#include "engine/assets/component_registry.h"
#include "framework/entity/entity_logic_registry.h"

namespace game {

void RegisterWeaponComponents(eng::ComponentRegistry&) {}

void RegisterWeaponLogics(fw::EntityLogicRegistry&) {}

}  // namespace game
