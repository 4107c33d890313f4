#include "engine/render/custom_drawable.h"

#include <algorithm>

#include "engine/core/world.h"

namespace eng {
namespace {

// The world's enabled custom drawables, in its CustomDrawables slot.
struct EnabledDrawables : WorldSystem {
  static constexpr SystemSlot kSlot = SystemSlot::CustomDrawables;
  // Holds plain pointers without owning them, so a drawable must leave before it is destroyed.
  std::vector<CustomDrawable*> list;
};

EnabledDrawables& EnabledOf(World& world) {
  return world.EnsureSystem<EnabledDrawables>([] { return std::make_unique<EnabledDrawables>(); });
}

}  // namespace

void CustomDrawable::OnEnable() { EnabledOf(GetWorld()).list.push_back(this); }

void CustomDrawable::OnDisable() {
  if (auto* enabled = GetWorld().FindSystem<EnabledDrawables>()) std::erase(enabled->list, this);
}

const std::vector<CustomDrawable*>& CustomDrawable::EnabledIn(const World& world) {
  static const std::vector<CustomDrawable*> kNone;  // empty and immutable: shares nothing between worlds
  const auto* enabled = world.FindSystem<EnabledDrawables>();
  return enabled ? enabled->list : kNone;
}

}  // namespace eng
