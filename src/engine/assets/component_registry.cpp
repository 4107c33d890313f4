/*
 * Keeps the entries in a map sorted by name and logs an error for a registration it turns away: an
 * empty name, no factory or a name already taken.
 */
#include "engine/assets/component_registry.h"

#include "engine/core/log.h"

namespace eng {

bool ComponentRegistry::RegisterFactory(std::string name, Factory factory, Reader reader) {
  if (name.empty() || !factory) {
    Log::Error("Component type '{}' not registered: it needs a name and a factory", name);
    return false;
  }
  if (entries_.contains(name)) {
    Log::Error("Component type '{}' is already registered", name);
    return false;
  }
  entries_.emplace(std::move(name), Entry{std::move(factory), std::move(reader)});
  return true;
}

// The pointer stays good while more types are registered, because a std::map does not move its
// elements.
const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& [name, entry] : entries_) names.push_back(name);
  return names;
}

}  // namespace eng
