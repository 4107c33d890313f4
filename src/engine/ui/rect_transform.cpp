/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a local position for
 * the node. Sizes are computed on demand by going up through the parents, so nothing needs
 * refreshing after a parent changes size. ApplyLayout writes the position to the node and
 * remembers it; SyncFromNode later compares the node with that value to spot a move made
 * elsewhere.
 */
#include "engine/ui/rect_transform.h"

namespace eng {

RectTransform* RectTransform::Of(Node& node) {
  if (auto* rt = node.GetComponent<RectTransform>()) return rt;
  return node.AddComponent<RectTransform>();
}

RectTransform* RectTransform::CreateChild(Node& parent, std::string name) {
  Node* child = parent.CreateChild(std::move(name));
  child->SetLayer(parent.Layer());
  return child->AddComponent<RectTransform>();
}

// Before the first ApplyLayout there is nothing to compare with, so the node's position is
// ignored. Afterwards the difference is added: if the layout wrote x = 100 and a tween set 110,
// the anchored position gains 10. It runs from const getters, which is why the fields it changes
// are mutable.
void RectTransform::SyncFromNode() const {
  if (!hasWritten_) return;
  const Vec3& p = GetNode().LocalPosition();
  const Vec2 now{p.x, p.y};
  if (now != written_) {
    anchoredPosition_ += now - written_;
    written_ = now;
  }
}

Vec2 RectTransform::AnchoredPosition() const {
  SyncFromNode();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const Vec2& v) {
  // Takes in a pending move before replacing the value; otherwise the next read would add that
  // move on top of the new position.
  SyncFromNode();
  anchoredPosition_ = v;
}

Vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }

void RectTransform::SetOffsetMin(const Vec2& v) {
  // Read before the size delta changes, since it depends on it. With size 100, pivot 0.5 and
  // position 0 the right offset is 50; a left offset of -80 gives size 130 and position -15, and
  // the right stays at 50.
  const Vec2 offsetMax = OffsetMax();
  sizeDelta_ = offsetMax - v;
  SetAnchoredPosition(v + sizeDelta_ * pivot_);
}

Vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_); }

void RectTransform::SetOffsetMax(const Vec2& v) {
  const Vec2 offsetMin = OffsetMin();
  sizeDelta_ = v - offsetMin;
  SetAnchoredPosition(offsetMin + sizeDelta_ * pivot_);
}

void RectTransform::Stretch() {
  anchorMin_ = Vec2(0.0f);
  anchorMax_ = Vec2(1.0f);
  sizeDelta_ = Vec2(0.0f);
  SetAnchoredPosition(Vec2(0.0f));
}

void RectTransform::SetSize(const Vec2& size) {
  const RectTransform* parent = ParentRect();
  // In a parent 400 wide, anchors 0.25 to 0.75 span 200, so a width of 250 needs a delta of 50.
  const Vec2 span = parent ? parent->Size() * (anchorMax_ - anchorMin_) : Vec2(0.0f);
  sizeDelta_ = size - span;
}

RectTransform* RectTransform::ParentRect() const {
  Node* parent = GetNode().Parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

UiRect RectTransform::Rect() const {
  Vec2 size = sizeDelta_;
  if (const RectTransform* parent = ParentRect()) size += parent->Size() * (anchorMax_ - anchorMin_);
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::LayoutLocalPosition() const {
  const RectTransform* parent = ParentRect();
  if (!parent) {
    const Vec3& p = GetNode().LocalPosition();
    return {p.x, p.y};
  }
  const UiRect pr = parent->Rect();
  const Vec2 lo = pr.Min() + pr.Size() * anchorMin_;
  const Vec2 hi = pr.Min() + pr.Size() * anchorMax_;
  return lo + (hi - lo) * pivot_ + AnchoredPosition();
}

void RectTransform::ApplyLayout() {
  if (!ParentRect()) return;
  // Computed before the write, because it also takes in any move of the node that the write would
  // overwrite.
  const Vec2 p = LayoutLocalPosition();
  const Vec3& cur = GetNode().LocalPosition();
  if (cur.x != p.x || cur.y != p.y) GetNode().SetLocalPosition({p.x, p.y, cur.z});
  written_ = p;
  hasWritten_ = true;
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  const UiRect r = Rect();
  const Node& n = GetNode();
  return {n.TransformPoint({r.x, r.y, 0.0f}), n.TransformPoint({r.x, r.y + r.height, 0.0f}),
          n.TransformPoint({r.x + r.width, r.y + r.height, 0.0f}), n.TransformPoint({r.x + r.width, r.y, 0.0f})};
}

Vec3 RectTransform::WorldCenter() const {
  const Vec2 c = Rect().Center();
  return GetNode().TransformPoint({c.x, c.y, 0.0f});
}

}  // namespace eng
