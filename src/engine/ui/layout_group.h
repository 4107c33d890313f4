// Horizontal and vertical layout groups: place the active children of a node in a row or a column,
// inside the padding, with spacing between them. With child control on an axis the group sets the
// children's sizes from what they ask (LayoutElement, texts, images), growing flexible ones (or all,
// with force expand) into spare room; otherwise children keep their own size. Children are anchored
// to the group's upper-left corner. A ContentSizeFitter sizes a node to what it asks for.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/text_anchor.h"

namespace eng {

class RectTransform;

struct UiPadding {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

class LayoutGroup : public Component {
 public:
  const UiPadding& Padding() const { return padding_; }
  void SetPadding(const UiPadding& p) { padding_ = p; }
  float Spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  TextAnchor ChildAlignment() const { return alignment_; }
  void SetChildAlignment(TextAnchor a) { alignment_ = a; }
  bool ChildControlWidth() const { return control_[0]; }
  void SetChildControlWidth(bool v) { control_[0] = v; }
  bool ChildControlHeight() const { return control_[1]; }
  void SetChildControlHeight(bool v) { control_[1] = v; }
  bool ChildForceExpandWidth() const { return expand_[0]; }
  void SetChildForceExpandWidth(bool v) { expand_[0] = v; }
  bool ChildForceExpandHeight() const { return expand_[1]; }
  void SetChildForceExpandHeight(bool v) { expand_[1] = v; }

  bool Vertical() const { return vertical_; }

  // What the group asks for along an axis (0 width, 1 height), from its children.
  struct Sizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
  };
  Sizes Compute(int axis) const;
  // Sizes and places the children along an axis.
  void SetChildrenAlong(int axis);

 protected:
  explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  float PaddingBefore(int axis) const { return axis == 0 ? padding_.left : padding_.top; }
  float PaddingTotal(int axis) const {
    return axis == 0 ? padding_.left + padding_.right : padding_.top + padding_.bottom;
  }

  bool vertical_;
  UiPadding padding_;
  float spacing_ = 0.0f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool control_[2] = {true, true};
  bool expand_[2] = {false, false};
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(true) {}
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Component {
 public:
  FitMode HorizontalFit() const { return fit_[0]; }
  void SetHorizontalFit(FitMode m) { fit_[0] = m; }
  FitMode VerticalFit() const { return fit_[1]; }
  void SetVerticalFit(FitMode m) { fit_[1] = m; }
  FitMode Fit(int axis) const { return fit_[axis]; }

 private:
  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace eng
