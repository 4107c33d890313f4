#include "game/vehicles/vehicle_registration.h"

#include "engine/assets/component_registry.h"
#include "framework/entity/entity_logic_registry.h"

namespace game {

void RegisterVehicleComponents(eng::ComponentRegistry&) {}

void RegisterVehicleLogics(fw::EntityLogicRegistry&) {}

}  // namespace game
