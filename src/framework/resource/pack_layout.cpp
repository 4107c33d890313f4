/*
 * Chooses an asset's pack from its top folder and builds the file and entry names. The comparison
 * is case sensitive, so "Config/a.json" goes to Data but "config/a.json" falls through to Base.
 */
#include "framework/resource/pack_layout.h"

#include <algorithm>

namespace fw {

std::string_view PackNameFor(std::string_view relative) {
  const size_t slash = relative.find_first_of("/\\");
  if (slash == std::string_view::npos) return "Base";
  const std::string_view top = relative.substr(0, slash);
  if (top == "DataTable" || top == "Config" || top == "Language") return "Data";
  if (top == "Scene" || top == "Prefabs") return "Scenes";
  if (top == "Audio") return "Audio";
  return "Base";
}

std::string PackFileName(std::string_view packName) { return std::string(packName) + std::string(kPackExtension); }

std::string PackEntryName(std::string_view relative) {
  std::string name(relative);
  // Makes "UI\a.png" and "UI/a.png" the same entry, as PackNameFor also accepts both separators.
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

}  // namespace fw
