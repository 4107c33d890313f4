// Registers the world components (for prefab files) and entity logics (for shows by class name).
#pragma once

namespace eng {
class ComponentRegistry;
}
namespace fw {
class EntityLogicRegistry;
}

namespace game {

void RegisterWorldComponents(eng::ComponentRegistry& registry);
void RegisterWorldLogics(fw::EntityLogicRegistry& registry);

}  // namespace game
