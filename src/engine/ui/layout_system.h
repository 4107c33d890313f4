// The layout pass of a canvas: widths first (top down), then heights, so a wrapping text knows its
// width before it says how tall it is.
#pragma once

#include <vector>

#include "engine/ui/layout_group.h"

namespace eng {

class RectTransform;

class LayoutSystem {
 public:
  static void Run(RectTransform& root);
  // What a node asks for along an axis (0 width, 1 height).
  static LayoutGroup::Sizes SizesOf(const RectTransform& rt, int axis);
  // Children that take part in a group's layout: active, with a RectTransform, not ignoring layout.
  static std::vector<RectTransform*> LayoutChildren(const Node& node);
};

}  // namespace eng
