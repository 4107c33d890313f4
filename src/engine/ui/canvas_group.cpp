/*
 * Multiplies group alphas and ANDs their switches along a node's ancestors. EffectOn climbs to the
 * top for one node, while Apply does a single step, so a caller walking down a tree can pass each
 * result on.
 */
#include "engine/ui/canvas_group.h"

#include "engine/ui/component_walk.h"

namespace eng {

CanvasGroup::Effect CanvasGroup::Apply(const Effect& above, const Node& node) {
  Effect own;
  bool ignoreAbove = false;
  ForEachComponent<CanvasGroup>(node, [&](CanvasGroup& g) {
    if (!g.Enabled()) return true;
    own.alpha *= g.alpha_;
    own.interactable = own.interactable && g.interactable_;
    own.blocksRaycasts = own.blocksRaycasts && g.blocksRaycasts_;
    ignoreAbove = ignoreAbove || g.ignoreParentGroups_;
    return true;
  });
  // One enabled group that ignores its parents decides for the whole node: 0.5 under 0.5 stays
  // 0.5, not 0.25.
  if (ignoreAbove) return own;
  return {above.alpha * own.alpha, above.interactable && own.interactable, above.blocksRaycasts && own.blocksRaycasts};
}

CanvasGroup::Effect CanvasGroup::EffectOn(const Node& node) {
  const Effect above = node.Parent() ? EffectOn(*node.Parent()) : Effect{};
  return Apply(above, node);
}

}  // namespace eng
