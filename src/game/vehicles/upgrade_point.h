// UpgradePoint: a trigger volume in the level map that marks where upgrades are offered. It changes
// nothing itself: upgrades are bought from the HUD's button (PlayerEntity::UpgradeByOre).
#pragma once

#include "engine/core/component.h"

namespace game {

class UpgradePoint : public eng::Component {};

}  // namespace game
