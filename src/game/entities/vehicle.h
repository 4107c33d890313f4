// Vehicle: what the floors below the vehicles ask of one. Weapons and projectiles aim at its aim node
// and damage it, a spin blade cuts its energy pool, and the level hands out the steering, learns whose
// vehicle it is and drops one that falls off the map. PlayerEntity (vehicles/) is the one vehicle; the
// weapons and the level reach it through this, so they need no vehicle header.
#pragma once

#include "game/entities/entity_base.h"

namespace eng {
class Node;
}

namespace game {

class Vehicle : public EntityBase {
 public:
  virtual eng::Node* GetAimNode() const = 0;
  virtual bool Destroyed() const = 0;
  // A hit; true when it destroyed the vehicle.
  virtual bool Damage(int attackerId, float atkRatio, bool energyPoolAnim) = 0;
  // A spin blade's cut (its entity id, the blade's height).
  virtual void CutEnergyPool(int attackerId, float height) = 0;

  virtual bool IsLocalPlayer() const = 0;
  virtual void SetSteerable(bool steerable) = 0;
  // destroyByPlayer: an attack rather than the level's boundary.
  virtual void OnPlayerDestroyed(bool destroyByPlayer) = 0;
};

}  // namespace game
