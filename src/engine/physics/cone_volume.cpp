/*
 * Builds a sensor's cone as a convex hull of points and tests two posed convex shapes for contact
 * with Bullet's GJK, backed by EPA for shapes that already overlap. The hull is made in its own
 * frame, so the caller places it through the pose given to ConvexOverlap.
 */
#include "engine/physics/cone_volume.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

namespace eng::physics_detail {

namespace {
constexpr int kRings = 4;
constexpr int kSegments = 16;
}  // namespace

std::unique_ptr<btConvexHullShape> BuildCone(float length, float angleDegrees) {
  auto hull = std::make_unique<btConvexHullShape>();
  const float half = std::clamp(angleDegrees, 0.0f, 180.0f) * 0.5f * SIMD_PI / 180.0f;
  hull->addPoint(btVector3(0, 0, 0), false);
  // The rings start off the axis, so the middle of the rounded cap needs its own point.
  hull->addPoint(btVector3(0, 0, length), false);
  for (int r = 1; r <= kRings; ++r) {
    // For length 10 and 90 degrees, half is 45 degrees and the rings lie at 11.25, 22.5, 33.75 and
    // 45; the last has across and along both about 7.07.
    const float theta = half * static_cast<float>(r) / kRings;
    const float across = length * std::sin(theta);
    const float along = length * std::cos(theta);
    for (int s = 0; s < kSegments; ++s) {
      const float phi = SIMD_2_PI * static_cast<float>(s) / kSegments;
      hull->addPoint(btVector3(across * std::cos(phi), across * std::sin(phi), along), false);
    }
  }
  // The points were added with the bounds update switched off, so the bounds must be computed once
  // here.
  hull->recalcLocalAabb();
  // Bullet adds a hull's margin outside its points, which would make the cone reach further than
  // asked.
  hull->setMargin(0.0f);
  return hull;
}

bool ConvexOverlap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b, const btTransform& poseB) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver penetration;
  btGjkPairDetector gjk(&a, &b, &simplex, &penetration);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = poseA;
  input.m_transformB = poseB;
  btPointCollector result;
  gjk.getClosestPoints(input, result, nullptr);
  // Distance is negative when the shapes overlap and zero when they just touch.
  return result.m_hasResult && result.m_distance <= 0.0f;
}

}  // namespace eng::physics_detail
