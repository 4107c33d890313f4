// A collider's shape with the node's scale applied, in the collider's own frame (centre at the origin,
// the node's rotation): the Bullet shape built from it and exact sphere tests against it.
// Internal to the physics module.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace eng::physics_detail {

struct Geometry {
  ColliderShape::Kind kind = ColliderShape::Kind::Box;
  Vec3 halfExtents{0.5f};    // box
  float radius = 0.5f;       // sphere, capsule
  float halfSegment = 0.0f;  // capsule: half the distance between its cap centres
  int axis = 1;              // capsule

  static Geometry From(const ColliderShape& shape, const Vec3& scale);
};

std::unique_ptr<btConvexShape> BuildShape(const Geometry& g);

// The point of the solid nearest to `p` (p itself inside), both in the shape's frame.
Vec3 ClosestPoint(const Geometry& g, const Vec3& p);

// Whether a sphere (world space) touches the shape at `pose`; `nearest` gets the shape's nearest point.
bool SphereTouches(const Geometry& g, const btTransform& pose, const Vec3& centre, float radius, Vec3* nearest);

}  // namespace eng::physics_detail
