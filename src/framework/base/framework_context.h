// What the launcher hands the framework before it loads the start scene: the host (world, window,
// audio), where the player's data lives, where the assets are and how to read them. Framework
// components read it when they awake.
#pragma once

#include <string>
#include <vector>

namespace eng {
class AppHost;
class World;
}  // namespace eng

namespace fw {

enum class ResourceMode { DevResources, Package, Updatable };

struct FrameworkContext {
  eng::AppHost* host = nullptr;  // null in tests that run a bare world
  eng::World* world = nullptr;
  std::string dataDir;     // the player's data folder (settings database, analytics, packs, logs)
  std::string assetsRoot;  // assets/ of the source tree (dev resources) or the packs' folder (packed modes)
  std::vector<std::string> fallbackAssetRoots;  // data the build makes (the synthesised sounds)
  ResourceMode resourceMode = ResourceMode::DevResources;
  // The game's own packs, as the build made them (empty: none known). A start-up that can not go on
  // with its data starts over on these, in package mode: no downloaded update, no dev assets.
  std::string packagedAssetsRoot;

  // Updatable mode: the update server's base address (empty: the game's built-in one), the time
  // limit of each version list or pack download, and the limit of the whole update check, after
  // which start-up goes on with the packs that are there however many downloads still wait.
  std::string updateServerUrl;
  float updateDownloadTimeoutSeconds = 60.0f;
  float updateCheckDeadlineSeconds = 15.0f;
};

}  // namespace fw
