// How hard a rival of each vehicle level hits: the upgrade row's rival attack and rate, the weapon its
// vehicle model carries, and how many projectiles that weapon launches a shot (the saucer fires from
// every point of its two rows, every other weapon from one point at a time).
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace levelgen {

struct VehicleLevel {
  int id = 0;        // UpgradeTable row
  int playerId = 0;  // PlayerTable row: the vehicle model
  float aiAtk = 0.0f;
  float aiFreq = 1.0f;  // least seconds between a rival's shots
  std::string weaponPfb;
  std::string weaponLogic;
  int projectiles = 1;  // a shot

  // Carriage layers a second that a rival of this level knocks off its target.
  float Firepower() const { return aiAtk * static_cast<float>(projectiles) / aiFreq; }
};

// From UpgradeTable, PlayerTable and WeaponTable and the weapons' prefabs under `assetsDir`; false,
// with `error`, when a table can not be read or a row names a model or weapon that is not there.
bool LoadVehicleLevels(const std::filesystem::path& assetsDir, std::map<int, VehicleLevel>& out, std::string& error);

}  // namespace levelgen
