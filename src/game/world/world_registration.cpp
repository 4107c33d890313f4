#include "game/world/world_registration.h"

#include "engine/assets/component_registry.h"
#include "framework/entity/entity_logic_registry.h"

namespace game {

void RegisterWorldComponents(eng::ComponentRegistry&) {}

void RegisterWorldLogics(fw::EntityLogicRegistry&) {}

}  // namespace game
