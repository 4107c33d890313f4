// Writes a level as prefab text that reads well in a diff: one line per node field and per component,
// nodes indented by depth, everything else on one line.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace levelgen {

std::string PrefabText(const nlohmann::ordered_json& root);

}  // namespace levelgen
