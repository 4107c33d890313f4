/*
 * Turns a collider's described shape and its node's scale into final dimensions, then builds a
 * Bullet shape or answers nearest-point queries from them. Geometry::From comes first, since the
 * other functions take its clamped values as they are. SphereTouches moves the sphere's centre
 * into the shape's frame, asks ClosestPoint there and carries the answer back to world space.
 */
#include "engine/physics/collider_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"

namespace eng::physics_detail {

namespace {
// Degenerate sizes still make a valid Bullet shape.
constexpr float kMinExtent = 1e-4f;
constexpr float kBoxMargin = 0.04f;
}  // namespace

Geometry Geometry::From(const ColliderShape& shape, const Vec3& scale) {
  const Vec3 s = glm::abs(scale);
  Geometry g;
  g.kind = shape.kind;
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      g.halfExtents = glm::max(shape.size * s * 0.5f, Vec3(kMinExtent));
      break;
    case ColliderShape::Kind::Sphere:
      // A sphere can't become an ellipsoid, so the largest scale component sets its radius: 0.5
      // under scale (1, 3, 2) gives 1.5.
      g.radius = std::max(shape.radius * std::max({s.x, s.y, s.z}), kMinExtent);
      break;
    case ColliderShape::Kind::Capsule: {
      g.axis = std::clamp(shape.axis, 0, 2);
      // The modulo picks the two axes other than the capsule's own. With radius 0.5, height 2,
      // axis 1 and scale (2, 3, 1), across is 2, the radius 1, the scaled height 6 and halfSegment
      // 3 - 1 = 2.
      const float across = std::max(s[(g.axis + 1) % 3], s[(g.axis + 2) % 3]);
      g.radius = std::max(shape.radius * across, kMinExtent);
      const float height = shape.height * s[g.axis];
      g.halfSegment = std::max(0.0f, height * 0.5f - g.radius);
      break;
    }
  }
  return g;
}

std::unique_ptr<btConvexShape> BuildShape(const Geometry& g) {
  switch (g.kind) {
    case ColliderShape::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(g.halfExtents));
      // Bullet keeps the margin inside the box; a small box needs a smaller one to keep its size.
      const float smallest = std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
      // Half extents of 0.16 and up get the full 0.04; a smallest half extent of 0.1 gets 0.025.
      box->setMargin(std::min(kBoxMargin, smallest * 0.25f));
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(g.radius);
    case ColliderShape::Kind::Capsule:
      switch (g.axis) {
        case 0:
          // Bullet's capsule height is the distance between the cap centres, without the caps,
          // hence twice halfSegment.
          return std::make_unique<btCapsuleShapeX>(g.radius, g.halfSegment * 2.0f);
        case 2:
          return std::make_unique<btCapsuleShapeZ>(g.radius, g.halfSegment * 2.0f);
        default:
          return std::make_unique<btCapsuleShape>(g.radius, g.halfSegment * 2.0f);
      }
  }
  return nullptr;
}

Vec3 ClosestPoint(const Geometry& g, const Vec3& p) {
  switch (g.kind) {
    case ColliderShape::Kind::Box:
      return glm::clamp(p, -g.halfExtents, g.halfExtents);
    case ColliderShape::Kind::Sphere: {
      const float d = glm::length(p);
      // A point at the centre has d = 0 and returns here before the division, as the radius is
      // positive.
      return d <= g.radius ? p : p * (g.radius / d);
    }
    case ColliderShape::Kind::Capsule: {
      Vec3 onSegment(0.0f);
      onSegment[g.axis] = std::clamp(p[g.axis], -g.halfSegment, g.halfSegment);
      const Vec3 out = p - onSegment;
      const float d = glm::length(out);
      return d <= g.radius ? p : onSegment + out * (g.radius / d);
    }
  }
  return p;
}

bool SphereTouches(const Geometry& g, const btTransform& pose, const Vec3& centre, float radius, Vec3* nearest) {
  const Vec3 local = ToVec3(pose.invXform(ToBt(centre)));
  const Vec3 closest = ClosestPoint(g, local);
  const Vec3 d = local - closest;
  // A centre inside the solid is its own closest point, so d is zero and the test passes for every
  // radius. The pose must be free of scale, or local distances would not match world ones.
  if (glm::dot(d, d) > radius * radius) return false;
  if (nearest) *nearest = ToVec3(pose(ToBt(closest)));
  return true;
}

}  // namespace eng::physics_detail
