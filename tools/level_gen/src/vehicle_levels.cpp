/*
 * Joins three tables into one record per vehicle level: an upgrade row names a model, the model
 * names a weapon, and the weapon gives its prefab and logic. The weapon and model tables are
 * therefore read first, into lookup maps. For one kind of weapon logic the prefab is also opened
 * to count its fire points.
 */
#include "vehicle_levels.h"

#include <nlohmann/json.hpp>

#include "table_rows.h"

namespace levelgen {
namespace {

using json = nlohmann::json;

constexpr const char* kTwoRowLogic = "SpaceshipEntity";

// Adds up the direct children of every node with either row name, at any depth: rows of 3 and 3
// points give 6. A node without a children array counts as 0.
int ChildrenOfRows(const json& node) {
  int count = 0;
  const std::string name = node.value("name", std::string());
  const auto children = node.find("children");
  if (children == node.end() || !children->is_array()) return 0;
  if (name == "FirePointsA" || name == "FirePointsB") count += static_cast<int>(children->size());
  for (const json& child : *children) count += ChildrenOfRows(child);
  return count;
}

// The points a saucer fires from at once; 1 for every other weapon, or when its file can not be read.
int ProjectilesOf(const std::filesystem::path& assetsDir, const std::string& pfb, const std::string& logic) {
  if (logic != kTwoRowLogic) return 1;
  std::string text;
  if (!ReadTextFile(assetsDir / "Prefabs" / "Entity" / (pfb + ".prefab"), text)) return 1;
  // With exceptions turned off, bad JSON gives a discarded value that is not an object, so the
  // count falls back to 1.
  const json tree = json::parse(text, nullptr, false);
  const int points = tree.is_object() ? ChildrenOfRows(tree) : 0;
  return points > 0 ? points : 1;
}

}  // namespace

bool LoadVehicleLevels(const std::filesystem::path& assetsDir, std::map<int, VehicleLevel>& out, std::string& error) {
  const std::filesystem::path tables = assetsDir / "DataTable";
  struct Weapon {
    std::string pfb, logic;
  };
  std::map<int, Weapon> weapons;
  std::map<int, int> modelWeapon;
  // (empty) Id Remark WeaponPfb WeaponLogic ...
  if (!ReadTableRows(
          tables / "WeaponTable.txt", 5,
          [&](const std::vector<std::string>& c) {
            weapons[std::stoi(c[1])] = {c[3], c[4]};
            return true;
          },
          error)) {
    return false;
  }
  // (empty) Id Remark PlayerPfb WeaponId
  if (!ReadTableRows(
          tables / "PlayerTable.txt", 5,
          [&](const std::vector<std::string>& c) {
            // The weapon id is not checked here; a missing weapon fails only when an upgrade row
            // uses this model.
            modelWeapon[std::stoi(c[1])] = std::stoi(c[4]);
            return true;
          },
          error)) {
    return false;
  }
  // (empty) Id Remark PlayerId Atk AIAtk AIFreq ...
  out.clear();
  // Rows go into `out` as they are read, so after a failure it may hold part of the table.
  return ReadTableRows(
      tables / "UpgradeTable.txt", 7,
      [&](const std::vector<std::string>& c) {
        VehicleLevel v;
        v.id = std::stoi(c[1]);
        v.playerId = std::stoi(c[3]);
        v.aiAtk = std::stof(c[5]);
        v.aiFreq = std::stof(c[6]);
        const auto model = modelWeapon.find(v.playerId);
        // A missing model is mapped to weapons.end() so that it is never dereferenced, and one
        // test below covers both missing links.
        const auto weapon = model == modelWeapon.end() ? weapons.end() : weapons.find(model->second);
        // Firepower divides by aiFreq, so zero or less is refused.
        if (weapon == weapons.end() || v.aiFreq <= 0.0f) return false;
        v.weaponPfb = weapon->second.pfb;
        v.weaponLogic = weapon->second.logic;
        v.projectiles = ProjectilesOf(assetsDir, v.weaponPfb, v.weaponLogic);
        // A repeated id replaces the earlier row.
        out[v.id] = v;
        return true;
      },
      error);
}

}  // namespace levelgen
