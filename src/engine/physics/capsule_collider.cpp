/*
 * Holds a capsule's unscaled radius, height and axis, with negative lengths made positive, and
 * reports each change through ShapeChanged().
 */
#include "engine/physics/capsule_collider.h"

#include <cmath>

namespace eng {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = std::fabs(radius);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = std::fabs(height);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
  direction_ = direction;
  ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = radius_;
  s.height = height_;
  // The enumerators equal the axis indices 0, 1 and 2, which Geometry::From uses to pick scale
  // components.
  s.axis = static_cast<int>(direction_);
  return s;
}

}  // namespace eng
