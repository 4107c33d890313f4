// Turns a level plan and its seed into the level's node tree: the height-map camera "Map", ground
// pieces, low walls, the out-of-play trigger volumes on the root (a slab below the map and a ring
// around it), hole-brush plazas and lanes, stone fields of rising hardness outward from the start,
// the sell point beside the player's spawn point, the upgrade point on the way to the first field, and
// the rivals' spawn points with their patrol loops, and the spin blades' points (SpinBladePoint) on the
// harder levels, clear of the starts, the points and the stone fields.
#pragma once

#include <nlohmann/json.hpp>

#include "asset_looks.h"
#include "level_plan.h"

namespace levelgen {

// Where the level puts its fixed places; the tests and the drive test find them by these rules too.
struct LevelSites {
  float half = 15.0f;  // half the map's edge: the walls' inner faces are at +-half
  float spawnX = 0.0f, spawnZ = 0.0f;
  float sellX = 0.0f, sellZ = 0.0f;
  float upgradeX = 0.0f, upgradeZ = 0.0f;
};
LevelSites SitesOf(const LevelPlan& plan);

// How far a spin blade reaches from its point: the SpinBlade prefab's danger ring.
inline constexpr float kSpinBladeReach = 2.55f;
// A blade stands at least this far from the player's start, so the first seconds are safe.
inline constexpr float kSpinBladeStartClearance = 9.0f;

// The render texture the height-map camera draws into and the ground materials read.
inline constexpr const char* kHeightMapTexture = "HeightMap";
inline constexpr int kHeightMapPixels = 1024;

nlohmann::ordered_json BuildLevel(const LevelPlan& plan, const AssetLooks& looks);

}  // namespace levelgen
