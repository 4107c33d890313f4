// Component types by the names that prefab and scene files use. Each entry makes a component and
// reads its fields from the file, so a template names "Stone" and gets a Stone with its hardness.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"

namespace eng {

class FieldReader;

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  using Reader = std::function<void(Component&, FieldReader&)>;

  struct Entry {
    Factory factory;
    Reader reader;  // may be empty: a component without fields
  };

  // False (and the first registration stays) when the name is taken.
  bool RegisterFactory(std::string name, Factory factory, Reader reader = {});

  template <typename T>
  bool Register(std::string name, std::function<void(T&, FieldReader&)> reader = {}) {
    static_assert(std::is_base_of_v<Component, T>, "a registered type must be a Component");
    Reader typed;
    if (reader) {
      typed = [reader = std::move(reader)](Component& c, FieldReader& f) { reader(static_cast<T&>(c), f); };
    }
    return RegisterFactory(
        std::move(name), [] { return Component::Make<T>(); }, std::move(typed));
  }

  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  const Entry* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace eng
