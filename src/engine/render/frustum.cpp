/*
 * Takes clip planes from a matrix and tests spheres against them by signed distance, with a helper
 * that wraps a transformed box in such a sphere.
 */
#include "engine/render/frustum.h"

#include <glm/gtc/matrix_access.hpp>

#include <algorithm>

namespace eng {

Frustum::Frustum(const Mat4& m) {
  // A clip-space point is inside when -w <= x <= w, and likewise for y and z, so each plane is the
  // w row plus or minus another row.
  const Vec4 r0 = glm::row(m, 0), r1 = glm::row(m, 1), r2 = glm::row(m, 2), r3 = glm::row(m, 3);
  planes_[0] = r3 + r0;
  planes_[1] = r3 - r0;
  planes_[2] = r3 + r1;
  planes_[3] = r3 - r1;
  planes_[4] = r3 + r2;
  planes_[5] = r3 - r2;
  for (Vec4& p : planes_) {
    // Unit normals make the plane distance comparable with a radius in world units.
    float len = glm::length(Vec3(p));
    if (len > 0.0f) p /= len;
  }
}

bool Frustum::Intersects(const Sphere& s) const {
  for (const Vec4& p : planes_) {
    if (glm::dot(Vec3(p), s.center) + p.w < -s.radius) return false;
  }
  return true;
}

bool Frustum::IntersectsSwept(const Sphere& s, const Vec3& sweep) const {
  const Vec3 end = s.center + sweep;
  for (const Vec4& p : planes_) {
    const Vec3 n(p);
    // The distance changes linearly along the sweep, so its largest value is at one of the two
    // ends.
    if (std::max(glm::dot(n, s.center), glm::dot(n, end)) + p.w < -s.radius) return false;
  }
  return true;
}

Sphere WorldSphere(const Mat4& model, const Vec3& localCenter, const Vec3& localExtents) {
  const Vec3 c = Vec3(model * Vec4(localCenter, 1.0f));
  // The extents' corner after the linear part, bounded by the largest axis scale.
  const Vec3 ex = Vec3(model[0]) * localExtents.x;
  const Vec3 ey = Vec3(model[1]) * localExtents.y;
  const Vec3 ez = Vec3(model[2]) * localExtents.z;
  // Half size of the world-aligned box: extents (1, 1, 1) scaled by 2 give (2, 2, 2) and a radius
  // of about 3.46.
  const Vec3 a = glm::abs(ex) + glm::abs(ey) + glm::abs(ez);
  return Sphere{c, glm::length(a)};
}

}  // namespace eng
