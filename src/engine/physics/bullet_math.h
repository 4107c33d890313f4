// Conversions between the engine's glm types and Bullet's. Internal to the physics module.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"

namespace eng::physics_detail {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBt(const Vec3& position, const Quat& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}
inline Vec3 ToVec3(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// Poses compared within what float noise of a node round trip gives.
inline bool NearlyEqual(const btTransform& a, const btTransform& b) {
  constexpr btScalar kEps = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > kEps * kEps) return false;
  const btMatrix3x3& ma = a.getBasis();
  const btMatrix3x3& mb = b.getBasis();
  for (int i = 0; i < 3; ++i) {
    if ((ma[i] - mb[i]).length2() > kEps * kEps) return false;
  }
  return true;
}

}  // namespace eng::physics_detail
