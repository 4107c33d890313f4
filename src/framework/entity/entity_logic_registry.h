// Entity logic classes by name, so a show can name its logic as text ("PlayerEntity", or the weapon
// table's WeaponLogic column) and a typed show can find the name of its class.
//
//   registry.Register<PlayerEntity>("PlayerEntity");
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "framework/entity/entity_logic.h"

namespace fw {

class EntityLogicRegistry {
 public:
  using Factory = std::function<std::unique_ptr<EntityLogic>()>;

  // False (and the first registration stays) when the name is taken or the class has a name already.
  template <typename T>
  bool Register(std::string name) {
    static_assert(std::is_base_of_v<EntityLogic, T>, "an entity logic derives fw::EntityLogic");
    return Add(std::move(name), typeid(T), [] { return eng::Component::Make<T>(); });
  }

  bool Has(std::string_view name) const { return entries_.find(name) != entries_.end(); }
  // Null for an unknown name.
  std::unique_ptr<EntityLogic> Create(std::string_view name) const;
  // True when `logic` is exactly the class registered under `name` (not a subclass of it).
  bool IsClass(const EntityLogic& logic, std::string_view name) const;
  // The registered name of a class; empty when it has none.
  template <typename T>
  std::string NameOf() const {
    return NameOf(typeid(T));
  }
  std::string NameOf(std::type_index type) const;

 private:
  struct Entry {
    std::type_index type;
    Factory factory;
  };
  bool Add(std::string name, std::type_index type, Factory factory);

  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace fw
