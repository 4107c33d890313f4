// The six planes of a view-projection matrix, for throwing away what a camera (or the light's
// shadow view) cannot see.
#pragma once

#include "engine/core/math.h"

namespace eng {

struct Sphere {
  Vec3 center{0.0f};
  float radius = 0.0f;
};

class Frustum {
 public:
  Frustum() = default;
  explicit Frustum(const Mat4& viewProjection);
  // Conservative: true for every sphere that reaches inside, and for some near the corners that do not.
  bool Intersects(const Sphere& s) const;
  // The same for the sphere moved along `sweep`: everything it passes through on the way.
  bool IntersectsSwept(const Sphere& s, const Vec3& sweep) const;

 private:
  Vec4 planes_[6] = {};  // xyz inward normal, w distance
};

// A sphere around the local box (centre, half extents) after `model` has moved and scaled it.
Sphere WorldSphere(const Mat4& model, const Vec3& localCenter, const Vec3& localExtents);

}  // namespace eng
