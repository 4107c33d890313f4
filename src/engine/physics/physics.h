// Physics: the queries of a world's physics in one place, for callers that hold a world.
#pragma once

#include <vector>

#include "engine/physics/physics_world.h"

namespace eng {

class Physics {
 public:
  static std::vector<Collider*> OverlapSphere(World& world, const Vec3& centre, float radius,
                                              LayerMask mask = Layers::kEverything) {
    return PhysicsWorld::Of(world).OverlapSphere(centre, radius, mask);
  }
  static std::vector<SphereCastHit> SphereCastAll(World& world, const Vec3& origin, float radius, const Vec3& direction,
                                                  float distance, LayerMask mask = Layers::kEverything) {
    return PhysicsWorld::Of(world).SphereCastAll(origin, radius, direction, distance, mask);
  }
};

}  // namespace eng
