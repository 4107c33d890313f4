// Registers the generic entity logics under their class names: "ParticleEntity", "SampleEntity" and
// "SpinBladeEntity".
#pragma once

#include "framework/entity/entity_logic_registry.h"

namespace game {

void RegisterGenericEntityLogics(fw::EntityLogicRegistry& registry);

}  // namespace game
