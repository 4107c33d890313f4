// Searches of a node hierarchy by tag.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/node.h"

namespace game {

struct TransformExtension {
  // Depth first from `root`, inactive nodes included: a node with the tag is taken and its subtree
  // not searched; a later match overwrites an earlier one, so `result` ends as the last match met,
  // or keeps its value when none is met.
  static void FindNodeByTag(eng::Node* root, std::string_view tag, eng::Node*& result);
  // FindNodeByTag from a result of null.
  static eng::Node* FindWithTag(eng::Node* node, std::string_view tag);
  // Every node of `root`'s subtree, `root` included, that is active in the hierarchy and has the tag,
  // in depth-first order.
  static std::vector<eng::Node*> FindChildrenWithTag(eng::Node* root, std::string_view tag);
};

}  // namespace game
