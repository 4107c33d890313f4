/*
 * Holds the radius as an absolute value and describes it as a sphere, reporting changes through
 * ShapeChanged.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>

namespace eng {

void SphereCollider::SetRadius(float radius) {
  radius_ = std::fabs(radius);
  ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = radius_;
  return s;
}

}  // namespace eng
