/*
 * Walks a node tree recursively by tag, to yield either a single node, inactive ones included, or
 * a list of the active ones.
 */
#include "game/entities/transform_extension.h"

namespace game {
namespace {

void CollectActive(eng::Node& node, std::string_view tag, std::vector<eng::Node*>& out) {
  // Nothing below an inactive node is active in the hierarchy, so the whole branch can be dropped.
  if (!node.ActiveInHierarchy()) return;
  if (node.CompareTag(tag)) out.push_back(&node);
  for (size_t i = 0; i < node.ChildCount(); ++i) CollectActive(*node.Child(i), tag, out);
}

}  // namespace

void TransformExtension::FindNodeByTag(eng::Node* root, std::string_view tag, eng::Node*& result) {
  if (!root) return;
  if (root->CompareTag(tag)) {
    result = root;
    return;
  }
  // The loop does not stop at a match: with tagged siblings A and B, in that order, the result is
  // B.
  for (size_t i = 0; i < root->ChildCount(); ++i) FindNodeByTag(root->Child(i), tag, result);
}

eng::Node* TransformExtension::FindWithTag(eng::Node* node, std::string_view tag) {
  eng::Node* result = nullptr;
  FindNodeByTag(node, tag, result);
  return result;
}

std::vector<eng::Node*> TransformExtension::FindChildrenWithTag(eng::Node* root, std::string_view tag) {
  std::vector<eng::Node*> out;
  if (root) CollectActive(*root, tag, out);
  return out;
}

}  // namespace game
