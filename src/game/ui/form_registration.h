// The game's screens, dialogs and the jar widget as templates name them.
#pragma once

namespace eng {
class ComponentRegistry;
}

namespace game {

void RegisterFormComponents(eng::ComponentRegistry& registry);

}  // namespace game
