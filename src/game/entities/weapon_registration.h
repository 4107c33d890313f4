// Registers the weapon components (for prefab files) and entity logics (for shows by class name).
#pragma once

namespace eng {
class ComponentRegistry;
}
namespace fw {
class EntityLogicRegistry;
}

namespace game {

void RegisterWeaponComponents(eng::ComponentRegistry& registry);
void RegisterWeaponLogics(fw::EntityLogicRegistry& registry);

}  // namespace game
