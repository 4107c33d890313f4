/*
 * Checks an asset name in stages, prefix, non-empty rest, not absolute, no ".." segment, and hands
 * out the rest only when all pass. `relative` is untouched on failure.
 */
#include "framework/resource/asset_path.h"

#include <filesystem>

namespace fw {

bool AssetRelativePath(std::string_view assetName, std::string& relative, std::string& error) {
  // substr shortens the count for a name shorter than the prefix, so such a name simply compares
  // unequal.
  if (assetName.substr(0, kAssetPrefix.size()) != kAssetPrefix) {
    error = "Asset name '" + std::string(assetName) + "' is not under '" + std::string(kAssetPrefix) + "'.";
    return false;
  }
  std::string_view rest = assetName.substr(kAssetPrefix.size());
  if (rest.empty()) {
    error = "Asset name '" + std::string(assetName) + "' names no file.";
    return false;
  }
  const std::filesystem::path path{std::string(rest)};
  if (rest.front() == '/' || rest.front() == '\\' || path.is_absolute() || path.has_root_name()) {
    error = "Asset name '" + std::string(assetName) + "' is an absolute path.";
    return false;
  }
  // Backslashes count as separators too, so a name written on Windows can not slip out either.
  size_t start = 0;
  // Compares whole segments: "UI/../x" is refused at its second segment, while "a..b" passes. The
  // last segment ends at the string's end, and end + 1 then stops the loop.
  while (start <= rest.size()) {
    size_t end = rest.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = rest.size();
    if (rest.substr(start, end - start) == "..") {
      error = "Asset name '" + std::string(assetName) + "' leaves the assets folder.";
      return false;
    }
    start = end + 1;
  }
  relative = std::string(rest);
  return true;
}

}  // namespace fw
