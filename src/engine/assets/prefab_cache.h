// Parsed prefab files by path, so a template shown many times is read from disk once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/assets/prefab.h"

namespace eng {

// Finds a nested prefab by the name a node gives in "prefab"; null when there is none.
using PrefabResolver = std::function<std::shared_ptr<const Prefab>(std::string_view name)>;

class PrefabCache {
 public:
  // A failed load is not remembered, so a file fixed on disk loads on the next try.
  std::shared_ptr<const Prefab> Load(const std::string& path);
  // Resolves "Name" to "<directory>/Name<extension>" through this cache; the cache must outlive it.
  PrefabResolver ResolverFor(std::string directory, std::string extension = ".prefab");

  size_t Size() const { return prefabs_.size(); }
  void Clear() { prefabs_.clear(); }

 private:
  std::unordered_map<std::string, std::shared_ptr<const Prefab>> prefabs_;
};

}  // namespace eng
