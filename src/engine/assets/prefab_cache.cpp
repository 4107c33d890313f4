/*
 * Keeps parsed prefabs in a map keyed by the exact path text, so two spellings of one path are
 * parsed and held as separate prefabs.
 */
#include "engine/assets/prefab_cache.h"

namespace eng {

std::shared_ptr<const Prefab> PrefabCache::Load(const std::string& path) {
  auto it = prefabs_.find(path);
  if (it != prefabs_.end()) return it->second;
  auto prefab = Prefab::Load(path);
  if (prefab) prefabs_.emplace(path, prefab);
  return prefab;
}

PrefabResolver PrefabCache::ResolverFor(std::string directory, std::string extension) {
  return [this, directory = std::move(directory), extension = std::move(extension)](std::string_view name) {
    return Load(directory + "/" + std::string(name) + extension);
  };
}

}  // namespace eng
