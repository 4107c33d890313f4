/*
 * Stores a box's size as absolute values, marks the collider changed on each set, and hands the
 * size on unscaled through Shape().
 */
#include "engine/physics/box_collider.h"

#include <glm/common.hpp>

namespace eng {

void BoxCollider::SetSize(const Vec3& size) {
  size_ = glm::abs(size);
  ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.size = size_;
  return s;
}

}  // namespace eng
