#include "framework/components/resource_component.h"

#include "framework/base/game_entry.h"

namespace fw {

void ResourceComponent::Awake() {
  FrameworkComponent::Awake();
  manager_.SetAssetsRoot(GameEntry::Context().assetsRoot);
  for (const std::string& root : GameEntry::Context().fallbackAssetRoots) manager_.AddFallbackRoot(root);
}

void ResourceComponent::OnFrameworkUpdate(float, float) { manager_.Update(); }

ResourceMode ResourceComponent::Mode() const { return GameEntry::Context().resourceMode; }

}  // namespace fw
