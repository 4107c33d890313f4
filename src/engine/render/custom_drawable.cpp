#include "engine/render/custom_drawable.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/world.h"

namespace eng {
namespace {

std::unordered_map<const World*, std::vector<CustomDrawable*>>& Lists() {
  static std::unordered_map<const World*, std::vector<CustomDrawable*>> lists;
  return lists;
}

}  // namespace

void CustomDrawable::OnEnable() { Lists()[&GetWorld()].push_back(this); }

void CustomDrawable::OnDisable() {
  auto it = Lists().find(&GetWorld());
  if (it == Lists().end()) return;
  std::erase(it->second, this);
  if (it->second.empty()) Lists().erase(it);
}

const std::vector<CustomDrawable*>& CustomDrawable::EnabledIn(const World& world) {
  static const std::vector<CustomDrawable*> kNone;
  auto it = Lists().find(&world);
  return it == Lists().end() ? kNone : it->second;
}

}  // namespace eng
