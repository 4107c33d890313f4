/*
 * Makes the vehicle classes known by name to two registries and turns their JSON fields into
 * member values. Each Read function takes a component and a field reader and overwrites the
 * component's members, mostly passing the present value as the fallback. Small helpers check the
 * shape of pair and point lists and report a bad one under its key. Nothing here keeps state, so
 * the two register functions do not depend on each other's order.
 */
#include "game/vehicles/vehicle_registration.h"

#include <nlohmann/json.hpp>

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "framework/entity/entity_logic_registry.h"
#include "game/entities/player_data.h"
#include "game/vehicles/input_pad.h"
#include "game/vehicles/player_entity.h"
#include "game/vehicles/sell_point.h"
#include "game/vehicles/upgrade_point.h"

namespace game {
namespace {

using nlohmann::json;

// A number written with a decimal point, such as 5.0, is a float to the JSON library and does not
// count as an integer here.
bool IsInt(const json& v) { return v.is_number_integer(); }
bool IsNumber(const json& v) { return v.is_number(); }

// [x, y] of two integers.
eng::Vec2i ReadVector2Int(eng::FieldReader& f, std::string_view key, const eng::Vec2i& fallback) {
  const json& v = f.Json(key);
  if (v.is_null()) return fallback;
  if (v.is_array() && v.size() == 2 && IsInt(v[0]) && IsInt(v[1])) return {v[0].get<int>(), v[1].get<int>()};
  f.Fail(key, "expected [x, y] of two integers");
  return fallback;
}

// [[stone id, weight], ...].
std::vector<eng::Vec2i> ReadIntPairs(eng::FieldReader& f, std::string_view key) {
  // Null gives an empty list, not the component's present one. One malformed pair drops the whole
  // list: [[3, 10], [4]] yields nothing, not just the first pair.
  const json& v = f.Json(key);
  std::vector<eng::Vec2i> out;
  if (v.is_null()) return out;
  if (v.is_array()) {
    for (const json& pair : v) {
      if (!pair.is_array() || pair.size() != 2 || !IsInt(pair[0]) || !IsInt(pair[1])) {
        f.Fail(key, "expected a list of [stone id, weight] integer pairs");
        return {};
      }
      out.emplace_back(pair[0].get<int>(), pair[1].get<int>());
    }
    return out;
  }
  f.Fail(key, "expected a list of [stone id, weight] integer pairs");
  return {};
}

// [[x, y, z], ...].
std::vector<eng::Vec3> ReadPoints(eng::FieldReader& f, std::string_view key) {
  const json& v = f.Json(key);
  std::vector<eng::Vec3> out;
  if (v.is_null()) return out;
  if (v.is_array()) {
    for (const json& p : v) {
      // Whole numbers pass as well as fractions, so [1, 0, 2.5] is a valid point; each is
      // converted to float below.
      if (!p.is_array() || p.size() != 3 || !IsNumber(p[0]) || !IsNumber(p[1]) || !IsNumber(p[2])) {
        f.Fail(key, "expected a list of [x, y, z] points");
        return {};
      }
      out.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
    }
    return out;
  }
  f.Fail(key, "expected a list of [x, y, z] points");
  return {};
}

void ReadPlayerEntity(PlayerEntity& c, eng::FieldReader& f) {
  c.turnDirSmooth = f.Float("turnDirSmooth", c.turnDirSmooth);
  c.fragRowCol = ReadVector2Int(f, "fragRowCol", c.fragRowCol);
  // One bad side resets both: [0, 8] becomes 5 by 5, not 5 by 8. Later code can therefore count on
  // at least one slot in each direction.
  if (c.fragRowCol.x < 1 || c.fragRowCol.y < 1) {
    f.Fail("fragRowCol", "a carriage layer needs at least one slot each way");
    c.fragRowCol = eng::Vec2i(5, 5);
  }
  c.fragSize = f.Float("fragSize", c.fragSize);
  c.collectInterval = f.Float("collectInterval", c.collectInterval);
  c.maxCollectCount = f.Int("maxCollectCount", c.maxCollectCount);
  c.lvUIOffsetY = f.Float("lvUIOffsetY", c.lvUIOffsetY);
  c.sensorAngle = f.Float("sensorAngle", c.sensorAngle);
  c.sensorDistance = f.Float("sensorDistance", c.sensorDistance);
  c.fragExplosionPower = f.Float("fragExplosionPower", c.fragExplosionPower);
  c.expPowerDeath = f.Float("expPowerDeath", c.expPowerDeath);
  c.extendBrushWidth = f.Float("extendBrushWidth", c.extendBrushWidth);
  c.castFragRadius = f.Float("castFragRadius", c.castFragRadius);
  c._EmissionColor = f.String("_EmissionColor", c._EmissionColor);
  c._EmissionRed = f.Color("_EmissionRed", c._EmissionRed);
}

void ReadPlayerData(PlayerData& c, eng::FieldReader& f) {
  c.isLocalPlayer = f.Bool("isLocalPlayer", c.isLocalPlayer);
  c.weaponLv = f.Int("weaponLv", c.weaponLv);
  c.playerLv = f.Int("playerLv", c.playerLv);
  // The two lists in this function take no fallback, so reading always replaces what the component
  // held.
  c.stoneRandomInfo = ReadIntPairs(f, "stoneRandomInfo");
  c.npcMoveSpeedScale = f.Float("npcMoveSpeedScale", c.npcMoveSpeedScale);
  c.attackRange = f.Float("attackRange", c.attackRange);
  c.triggerDistance = f.Float("triggerDistance", c.triggerDistance);
  c.stopDistance = f.Float("stopDistance", c.stopDistance);
  // An empty path is valid: AIPatrol returns at once and the rival stays where it is.
  c.movePath = ReadPoints(f, "movePath");
  c.npcPatrolAsleep = f.Bool("npcPatrolAsleep", c.npcPatrolAsleep);
  c.npcFireDelay = f.Float("npcFireDelay", c.npcFireDelay);
  c.npcFireIntervalScale = f.Float("npcFireIntervalScale", c.npcFireIntervalScale);
}

void ReadSellPoint(SellPoint& c, eng::FieldReader& f) {
  c.eachSellNum = f.Int("eachSellNum", c.eachSellNum);
  c.sellInterval = f.Float("sellInterval", c.sellInterval);
  // Selling waits until sellInterval has passed since this time, so a value of 1 with an interval
  // of 0.2 holds the first sale back until game time 1.2.
  c.lastSellTime = f.Float("lastSellTime", c.lastSellTime);
  // The lambda holds c by reference, so the component must still exist at the same address
  // whenever the reader calls it.
  f.NodeRef("sellStonePoint", [&c](eng::Node* n) { c.sellStonePoint = n; });
}

}  // namespace

void RegisterVehicleComponents(eng::ComponentRegistry& registry) {
  registry.Register<PlayerEntity>("PlayerEntity", ReadPlayerEntity);
  registry.Register<PlayerData>("PlayerData", ReadPlayerData);
  registry.Register<SellPoint>("SellPoint", ReadSellPoint);
  // It has no fields to read, hence no reader function.
  registry.Register<UpgradePoint>("UpgradePoint");
  registry.Register<InputPad>("InputPad",
                              [](InputPad& c, eng::FieldReader& f) { c.maxValue = f.Float("maxValue", c.maxValue); });
}

// The same class name goes into a separate registry, so renaming the class's key means changing
// both registrations.
void RegisterVehicleLogics(fw::EntityLogicRegistry& registry) { registry.Register<PlayerEntity>("PlayerEntity"); }

}  // namespace game
