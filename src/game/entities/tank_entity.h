// TankEntity: a turret that fires one projectile per shot, cycling through its fire points; the base
// weapon behaviour under its own class name, as the weapon table names it.
#pragma once

#include "game/entities/weapon_entity.h"

namespace game {

class TankEntity : public WeaponEntity {};

}  // namespace game
