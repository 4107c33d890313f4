// One hit of a sphere cast.
#pragma once

#include "engine/core/math.h"

namespace eng {

class Collider;
class RigidBody;

struct SphereCastHit {
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // the collider's attached body, or null
  // Where the moving sphere touches the collider. A collider that already overlaps the sphere at the
  // origin is hit at distance 0, at the point of it nearest to the origin, its normal against the cast.
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
};

}  // namespace eng
