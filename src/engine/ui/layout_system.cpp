/*
 * Walks a tree of RectTransforms once per axis, fitting nodes to their content and letting groups
 * arrange their children. Sizes are asked for from below through SizesOf and handed out from above
 * by Visit, so a parent is final on an axis before its children are handled.
 */
#include "engine/ui/layout_system.h"

#include <algorithm>

#include "engine/ui/component_walk.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_source.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

void Visit(RectTransform& rt, int axis) {
  Node& node = rt.GetNode();
  if (!node.ActiveInHierarchy()) return;
  // The fitter goes before the group, because the group shares out the size the fitter has just
  // set.
  ForEachComponent<ContentSizeFitter>(node, [&](ContentSizeFitter& f) {
    if (!f.Enabled() || f.Fit(axis) == FitMode::Unconstrained) return true;
    const LayoutGroup::Sizes s = LayoutSystem::SizesOf(rt, axis);
    Vec2 size = rt.Size();
    size[axis] = f.Fit(axis) == FitMode::MinSize ? s.min : s.preferred;
    rt.SetSize(size);
    return true;
  });
  ForEachComponent<LayoutGroup>(node, [&](LayoutGroup& g) {
    if (g.Enabled()) g.SetChildrenAlong(axis);
    return true;
  });
  // Children that ignore the group's layout are visited too, so their own groups still run. A
  // child without a RectTransform ends the descent, along with everything below it.
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    if (auto* child = node.Child(i)->GetComponent<RectTransform>()) Visit(*child, axis);
  }
}

}  // namespace

void LayoutSystem::Run(RectTransform& root) {
  Visit(root, 0);
  Visit(root, 1);
}

LayoutGroup::Sizes LayoutSystem::SizesOf(const RectTransform& rt, int axis) {
  const Node& node = rt.GetNode();
  LayoutGroup::Sizes s;
  bool fromGroup = false;
  // The first enabled group answers for the node, and its graphics are then not asked.
  for (LayoutGroup* g : node.GetComponents<LayoutGroup>()) {
    if (!g->Enabled()) continue;
    s = g->Compute(axis);
    fromGroup = true;
    break;
  }
  if (!fromGroup) {
    for (Component* c : node.GetComponents<Component>()) {
      auto* source = dynamic_cast<LayoutSource*>(c);
      if (!source || !c->Enabled()) continue;
      s.preferred = std::max(s.preferred, axis == 0 ? source->PreferredWidth() : source->PreferredHeight());
    }
  }
  for (LayoutElement* e : node.GetComponents<LayoutElement>()) {
    if (!e->Enabled()) continue;
    const float min = axis == 0 ? e->MinWidth() : e->MinHeight();
    const float preferred = axis == 0 ? e->PreferredWidth() : e->PreferredHeight();
    const float flexible = axis == 0 ? e->FlexibleWidth() : e->FlexibleHeight();
    // Each value overrides separately, so an element may set the minimum and leave the preferred
    // size to the content. With several enabled elements the last one in the list that sets a
    // value wins.
    if (min >= 0.0f) s.min = min;
    if (preferred >= 0.0f) s.preferred = preferred;
    if (flexible >= 0.0f) s.flexible = flexible;
  }
  // A minimum of 80 over a preferred 50 gives 80, so callers can use preferred without checking
  // min.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

std::vector<RectTransform*> LayoutSystem::LayoutChildren(const Node& node) {
  std::vector<RectTransform*> out;
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    Node* child = node.Child(i);
    if (!child->ActiveInHierarchy()) continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    bool ignored = false;
    for (LayoutElement* e : child->GetComponents<LayoutElement>())
      ignored = ignored || (e->Enabled() && e->IgnoreLayout());
    if (!ignored) out.push_back(rt);
  }
  return out;
}

}  // namespace eng
