/*
 * Keeps a one-to-one table between names and entity logic classes: Add refuses a second entry for
 * either side, so Create and IsClass can go from name to class, and NameOf from class to name,
 * without ambiguity.
 */
#include "framework/entity/entity_logic_registry.h"

#include "engine/core/log.h"

namespace fw {

bool EntityLogicRegistry::Add(std::string name, std::type_index type, Factory factory) {
  if (name.empty()) {
    eng::Log::Error("Entity logic name is invalid.");
    return false;
  }
  if (auto it = entries_.find(name); it != entries_.end()) {
    // Registering the same class under the same name again returns false quietly, while a clash
    // with another class is logged.
    if (it->second.type != type) eng::Log::Error("Entity logic name '{}' is taken by another class.", name);
    return false;
  }
  if (const std::string other = NameOf(type); !other.empty()) {
    eng::Log::Error("Entity logic '{}' is registered as '{}' already.", name, other);
    return false;
  }
  entries_.emplace(std::move(name), Entry{type, std::move(factory)});
  return true;
}

std::unique_ptr<EntityLogic> EntityLogicRegistry::Create(std::string_view name) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  return it->second.factory();
}

bool EntityLogicRegistry::IsClass(const EntityLogic& logic, std::string_view name) const {
  auto it = entries_.find(name);
  return it != entries_.end() && std::type_index(typeid(logic)) == it->second.type;
}

std::string EntityLogicRegistry::NameOf(std::type_index type) const {
  for (const auto& [name, entry] : entries_) {
    if (entry.type == type) return name;
  }
  return {};
}

}  // namespace fw
