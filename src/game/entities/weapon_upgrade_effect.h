// The ring of light of a weapon mounted by an upgrade: the particle effect "Effect/WeaponUpgrade", shown
// at the weapon for 3 s and attached to it (local position 0, world orientation identity) as soon as it
// is shown, if the weapon is still shown then.
#pragma once

namespace fw {
class EntityManager;
}

namespace game {

class WeaponEntity;

struct WeaponUpgradeEffect {
  static constexpr const char* kAssetName = "Effect/WeaponUpgrade";
  static constexpr float kLifeTime = 3.0f;

  // Returns the effect's entity id.
  static int Show(fw::EntityManager& eCom, WeaponEntity& weapon);
};

}  // namespace game
