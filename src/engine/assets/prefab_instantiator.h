// Builds the node tree of a prefab file in a world. The tree is built inactive, every field is read
// and every node reference resolved, and only then is it activated, so Awake and OnEnable see their
// fields. A node may nest another prefab by name ("prefab": "Turret"): the nested file's tree stands
// in its place, and the node's own name, transform, flags, components and children are put over it.
// Any error (a bad field, an unknown component type, a missing nested prefab or node) is logged with
// the file, the node path and the field, and nothing of the tree is left in the world.
#pragma once

#include "engine/assets/component_registry.h"
#include "engine/assets/prefab.h"
#include "engine/assets/prefab_cache.h"
#include "engine/core/world.h"

namespace eng {

struct InstantiateOptions {
  Node* parent = nullptr;  // null makes the tree a root of the world
  // False leaves the root inactive, whatever the file says, for the caller to set up and activate.
  bool activate = true;
};

class PrefabInstantiator {
 public:
  explicit PrefabInstantiator(const ComponentRegistry& registry, PrefabResolver resolver = {})
      : registry_(registry), resolver_(std::move(resolver)) {}

  void SetResolver(PrefabResolver resolver) { resolver_ = std::move(resolver); }

  // The root of the new tree, or null when the file is wrong.
  Node* Instantiate(const Prefab& prefab, World& world, const InstantiateOptions& options = {}) const;

 private:
  const ComponentRegistry& registry_;
  PrefabResolver resolver_;
};

}  // namespace eng
