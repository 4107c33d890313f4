// How the assets are split into packs, shared by the pack builder and the package-mode reader so
// both place an asset in the same pack. An asset "Assets/MainGame/<rest>" is the entry <rest> of the
// pack its top folder belongs to:
//   Data    DataTable/, Config/, Language/   (read at start-up, small)
//   Scenes  Scene/, Prefabs/                 (node trees, read when a scene or template is shown)
//   Audio   Audio/                           (large, read on demand)
//   Base    everything else (top-level files such as ProjectSettings.json, other folders)
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace fw {

inline constexpr std::array<std::string_view, 4> kPackNames = {"Data", "Scenes", "Audio", "Base"};
inline constexpr std::string_view kPackExtension = ".pack";
// The version list the builder writes beside the packs.
inline constexpr std::string_view kVersionListFileName = "version_list.json";

// The pack that holds the asset at `relative` (the part after "Assets/MainGame/", '/' or '\' separated).
std::string_view PackNameFor(std::string_view relative);
// "Data" -> "Data.pack"
std::string PackFileName(std::string_view packName);
// The entry name inside a pack: the relative path with '/' separators.
std::string PackEntryName(std::string_view relative);

}  // namespace fw
