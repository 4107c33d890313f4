// The one rule that maps an asset name onto a location: "Assets/MainGame/<rest>" names the file
// <rest> relative to the assets root (dev resources) or inside the packs (packed modes).
#pragma once

#include <string>
#include <string_view>

namespace fw {

inline constexpr std::string_view kAssetPrefix = "Assets/MainGame/";

// The relative part of an asset name, or false with the reason in `error` when the name is not under
// the prefix, is empty after it, is absolute, or steps out with "..".
bool AssetRelativePath(std::string_view assetName, std::string& relative, std::string& error);

}  // namespace fw
