// Stand-ins for looks whose prefab does not exist yet: plain shapes with the components a level needs,
// so a level is playable before its art is.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace levelgen {

nlohmann::ordered_json PlaceholderStone(int stoneId);
nlohmann::ordered_json PlaceholderGround();
nlohmann::ordered_json PlaceholderHoleBrush();
nlohmann::ordered_json PlaceholderSellPoint();
nlohmann::ordered_json PlaceholderUpgradePoint();

// The placeholder for a look by its prefab name; null when there is none of that name.
nlohmann::ordered_json PlaceholderFor(const std::string& name, int stoneId);

}  // namespace levelgen
