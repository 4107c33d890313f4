#include "framework/components/resource_component.h"

#include "framework/base/game_entry.h"

namespace fw {

void ResourceComponent::Awake() {
  FrameworkComponent::Awake();
  const FrameworkContext& context = GameEntry::Context();
  manager_.SetAssetsRoot(context.assetsRoot);
  for (const std::string& root : context.fallbackAssetRoots) manager_.AddFallbackRoot(root);
  // The packs' read step (descrambling) is the game's; it sets it before the first read.
  if (context.resourceMode != ResourceMode::DevResources) manager_.UsePacks(context.assetsRoot);
}

void ResourceComponent::OnFrameworkUpdate(float, float) { manager_.Update(); }

ResourceMode ResourceComponent::Mode() const { return GameEntry::Context().resourceMode; }

}  // namespace fw
