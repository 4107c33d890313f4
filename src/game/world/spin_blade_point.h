// SpinBladePoint: where a level asset wants a spin blade. The level shows one "SpinBlade" entity
// (SpinBladeEntity) at each active point's world pose when it loads, and keeps it attached to itself,
// so the blades go when the level goes.
#pragma once

#include "engine/core/component.h"

namespace game {

class SpinBladePoint : public eng::Component {};

}  // namespace game
