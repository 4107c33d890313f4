// The convex volume of a trigger sensor's cone and the overlap test against a collider's shape.
// Internal to the physics module.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace eng::physics_detail {

// A spherical sector with its apex at the origin, around +Z: within `length` of the apex and within
// half of `angleDegrees` (clamped to 0..180) of the axis, as a hull whose corners lie on it.
std::unique_ptr<btConvexHullShape> BuildCone(float length, float angleDegrees);

// Whether two convex shapes at their poses touch or overlap.
bool ConvexOverlap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB);

}  // namespace eng::physics_detail
