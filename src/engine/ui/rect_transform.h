// RectTransform: the UI layout of a node, beside the node's own transform. Its rectangle follows the
// parent's rectangle through anchors (fractions of the parent), a pivot (the point of the own rect
// that sits at the node's origin), an anchored position (pivot offset from the anchor point) and a
// size delta (size beyond the anchors' span). The layout writes the node's local x and y; a move of
// the node from elsewhere (a tween, SetPosition) is taken over as a change of anchored position, so
// both ways of moving a UI node agree. The node's z, rotation and scale are left alone.
#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace eng {

class RectTransform : public Component {
 public:
  // The node's RectTransform, added when it has none.
  static RectTransform* Of(Node& node);
  // A new child node with a RectTransform, on the parent's layer.
  static RectTransform* CreateChild(Node& parent, std::string name);

  const Vec2& AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(const Vec2& v) { anchorMin_ = v; }
  const Vec2& AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(const Vec2& v) { anchorMax_ = v; }
  void SetAnchors(const Vec2& min, const Vec2& max) {
    anchorMin_ = min;
    anchorMax_ = max;
  }
  const Vec2& Pivot() const { return pivot_; }
  void SetPivot(const Vec2& v) { pivot_ = v; }
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(const Vec2& v);
  const Vec2& SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const Vec2& v) { sizeDelta_ = v; }

  // Lower-left and upper-right corner offsets from the anchor corners.
  Vec2 OffsetMin() const;
  void SetOffsetMin(const Vec2& v);
  Vec2 OffsetMax() const;
  void SetOffsetMax(const Vec2& v);

  // Fills the parent: anchors (0,0)-(1,1), no offsets.
  void Stretch();
  // Sets the size delta so the rect gets this size with the current anchors.
  void SetSize(const Vec2& size);

  // The rectangle in the node's own space; the pivot is at the origin.
  UiRect Rect() const;
  Vec2 Size() const { return Rect().Size(); }
  // The parent's RectTransform, or null for a root of the layout (a canvas).
  RectTransform* ParentRect() const;

  // World corners: lower-left, upper-left, upper-right, lower-right.
  std::array<Vec3, 4> WorldCorners() const;
  // World position of the rect's centre (the pivot is not always the centre).
  Vec3 WorldCenter() const;

  // Writes the node's local x and y from the layout (done by the canvas each frame).
  void ApplyLayout();
  // The local position the layout asks for.
  Vec2 LayoutLocalPosition() const;

 private:
  // Takes a move of the node since the last write into the anchored position.
  void SyncFromNode() const;

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  mutable Vec2 anchoredPosition_{0.0f};
  Vec2 sizeDelta_{100.0f};
  mutable Vec2 written_{0.0f};
  mutable bool hasWritten_ = false;
};

}  // namespace eng
