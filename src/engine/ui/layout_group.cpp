/*
 * Works out, one axis at a time, what a group asks for and where its children go. Compute is
 * called through LayoutSystem::SizesOf, which calls it again for nested groups, so requests rise
 * from the innermost group. SetChildrenAlong needs the group's own size on that axis settled
 * first, and leaves its results in the children's RectTransforms, not in their nodes.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/ui/layout_system.h"
#include "engine/ui/rect_transform.h"

namespace eng {

LayoutGroup::Sizes LayoutGroup::Compute(int axis) const {
  const auto children = LayoutSystem::LayoutChildren(GetNode());
  const bool along = (axis == 1) == vertical_;
  // The flexible part stays 0 here, so a nested group takes spare room only through a
  // LayoutElement or its parent's force expand.
  Sizes out;
  for (const RectTransform* c : children) {
    Sizes s = LayoutSystem::SizesOf(*c, axis);
    if (!control_[axis]) s.min = s.preferred = c->Size()[axis];
    if (along) {
      out.min += s.min;
      out.preferred += s.preferred;
    } else {
      out.min = std::max(out.min, s.min);
      out.preferred = std::max(out.preferred, s.preferred);
    }
  }
  if (along && children.size() > 1) {
    const float gaps = spacing_ * static_cast<float>(children.size() - 1);
    out.min += gaps;
    out.preferred += gaps;
  }
  out.min += PaddingTotal(axis);
  out.preferred += PaddingTotal(axis);
  return out;
}

void LayoutGroup::SetChildrenAlong(int axis) {
  const auto* self = GetNode().GetComponent<RectTransform>();
  if (!self) return;
  const auto children = LayoutSystem::LayoutChildren(GetNode());
  if (children.empty()) return;
  const bool along = (axis == 1) == vertical_;
  const float available = self->Size()[axis] - PaddingTotal(axis);
  // Fraction of spare room before the content: x grows rightwards, y is measured down from the top.
  const Vec2 anchor = AnchorFraction(alignment_);
  const float alignFraction = axis == 0 ? anchor.x : 1.0f - anchor.y;

  std::vector<float> sizes(children.size());
  std::vector<float> flex(children.size());
  for (size_t i = 0; i < children.size(); ++i) {
    const Sizes s = LayoutSystem::SizesOf(*children[i], axis);
    sizes[i] = control_[axis] ? s.preferred : children[i]->Size()[axis];
    flex[i] = expand_[axis] ? std::max(s.flexible, 1.0f) : s.flexible;
  }

  std::vector<float> positions(children.size());
  if (along) {
    float total = spacing_ * static_cast<float>(children.size() - 1);
    float flexTotal = 0.0f;
    for (size_t i = 0; i < children.size(); ++i) {
      total += sizes[i];
      flexTotal += flex[i];
    }
    float spare = available - total;
    // With 300 available, children of 50 and 100 and a spacing of 10, spare is 140; shares of 1
    // and 3 add 35 and 105, giving 85 and 205.
    if (spare > 0.0f && control_[axis] && flexTotal > 0.0f) {
      for (size_t i = 0; i < children.size(); ++i) sizes[i] += spare * flex[i] / flexTotal;
      spare = 0.0f;
    }
    // When the content is too long, spare is negative: children are not shrunk, and the clamp
    // starts them at the padding and lets them run past the far end.
    float pos = PaddingBefore(axis) + std::max(spare, 0.0f) * alignFraction;
    for (size_t i = 0; i < children.size(); ++i) {
      positions[i] = pos;
      pos += sizes[i] + spacing_;
    }
  } else {
    for (size_t i = 0; i < children.size(); ++i) {
      if (control_[axis] && flex[i] > 0.0f) sizes[i] = std::max(sizes[i], available);
      positions[i] = PaddingBefore(axis) + (available - sizes[i]) * alignFraction;
    }
  }

  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform& c = *children[i];
    Vec2 amin = c.AnchorMin(), amax = c.AnchorMax(), delta = c.SizeDelta(), pos = c.AnchoredPosition();
    const Vec2 pivot = c.Pivot();
    if (axis == 0) {
      amin.x = amax.x = 0.0f;
      delta.x = sizes[i];
      pos.x = positions[i] + sizes[i] * pivot.x;
    } else {
      // Anchored y grows upwards, hence the minus: a child 40 high placed at 10 with pivot 0.5
      // gets -(10 + 20) = -30.
      amin.y = amax.y = 1.0f;
      delta.y = sizes[i];
      pos.y = -(positions[i] + sizes[i] * (1.0f - pivot.y));
    }
    c.SetAnchors(amin, amax);
    c.SetSizeDelta(delta);
    c.SetAnchoredPosition(pos);
  }
}

}  // namespace eng
