// Registers the vehicle components (for prefab files) and entity logics (for shows by class name).
#pragma once

namespace eng {
class ComponentRegistry;
}
namespace fw {
class EntityLogicRegistry;
}

namespace game {

void RegisterVehicleComponents(eng::ComponentRegistry& registry);
void RegisterVehicleLogics(fw::EntityLogicRegistry& registry);

}  // namespace game
