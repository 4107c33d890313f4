// Sphere overlap and sphere cast queries.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world_impl.h"

namespace eng {

using physics_detail::ColliderProxy;
using physics_detail::ObjectInfo;
using physics_detail::ToBt;
using physics_detail::ToVec3;

namespace {

// Gathers into a list the caller owns, so `out` must be set before the broadphase test runs.
struct BoundsCollector : btBroadphaseAabbCallback {
  std::vector<btCollisionObject*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// Calls `fn` for every collider held by a candidate object.
template <typename F>
void ForEachCollider(btCollisionObject* o, F&& fn) {
  const ObjectInfo* info = physics_detail::InfoOf(o);
  if (!info) return;
  if (info->kind == ObjectInfo::Kind::Collider) {
    fn(*info->collider);
  } else {
    // A body's object stands for all its solid parts, so a single candidate can yield several
    // colliders. A trigger on the same body has an object of its own and is not in `parts`, so it
    // is not visited twice.
    for (ColliderProxy* p : info->body->parts) fn(*p);
  }
}

// Keeps the nearest hit of one sweep. The closest fraction starts at 1, the end of the sweep, and
// each nearer hit lowers it; returning it lets Bullet drop anything farther away.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
  bool hit = false;
  btVector3 point;
  btVector3 normal;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      hit = true;
      point = r.m_hitPointLocal;  // Bullet gives sweep hit points in world space under this name
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    }
    return m_closestHitFraction;
  }
};

}  // namespace

// Fills the shared `candidates` list by bounding box only, so it can name objects the query volume
// misses; callers must follow with an exact test. The next gather overwrites the list.
void PhysicsWorld::Impl::GatherCandidates(const btVector3& min, const btVector3& max) {
  candidates.clear();
  BoundsCollector collect;
  collect.out = &candidates;
  broadphase.aabbTest(min, max, collect);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, LayerMask mask) {
  std::vector<Collider*> out;
  OverlapSphere(centre, radius, mask, out);
  return out;
}

// Triggers are reported as well as solid colliders, in whatever order the broadphase gives them. A
// negative radius counts as 0, which tests a single point.
void PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, LayerMask mask, std::vector<Collider*>& out) {
  out.clear();
  radius = std::max(radius, 0.0f);
  Impl& im = *impl_;
  // The sync takes re-layered nodes too, so each proxy's layer is its node's now.
  im.Sync();
  const btVector3 r(radius, radius, radius);
  im.GatherCandidates(ToBt(centre) - r, ToBt(centre) + r);
  for (btCollisionObject* o : im.candidates) {
    ForEachCollider(o, [&](ColliderProxy& p) {
      // The layer is checked per collider and not per object, because the parts of one body may
      // sit on different layers.
      if (!Layers::Contains(mask, p.layer)) return;
      if (physics_detail::SphereTouches(p.geometry, p.WorldTransform(), centre, radius, nullptr)) {
        out.push_back(p.collider);
      }
    });
  }
}

std::vector<SphereCastHit> PhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                       float distance, LayerMask mask) {
  std::vector<SphereCastHit> out;
  SphereCastAll(origin, radius, direction, distance, mask, out);
  return out;
}

void PhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction, float distance,
                                 LayerMask mask, std::vector<SphereCastHit>& out) {
  out.clear();
  const float length = glm::length(direction);
  // Written as a negated comparison so that a NaN length is turned away together with a zero one.
  if (!(length > 1e-6f)) {
    Log::Warning("SphereCastAll needs a direction; got ({}, {}, {})", direction.x, direction.y, direction.z);
    return;
  }
  const Vec3 dir = direction / length;
  distance = std::max(distance, 0.0f);
  radius = std::max(radius, 0.0f);
  Impl& im = *impl_;
  im.Sync();

  const Vec3 end = origin + dir * distance;
  const btVector3 r(radius, radius, radius);
  // The box spans both ends of the path, grown by the radius: from the origin along +X for 10 with
  // radius 0.5, it runs from (-0.5, -0.5, -0.5) to (10.5, 0.5, 0.5).
  im.GatherCandidates(ToBt(glm::min(origin, end)) - r, ToBt(glm::max(origin, end)) + r);

  // Bullet's sphere needs some size; a radius-0 cast is a ray to within this.
  btSphereShape sphere(std::max(radius, 1e-4f));
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(end));
  for (btCollisionObject* o : im.candidates) {
    ForEachCollider(o, [&](ColliderProxy& p) {
      if (!Layers::Contains(mask, p.layer)) return;
      const btTransform pose = p.WorldTransform();
      SphereCastHit hit;
      hit.collider = p.collider;
      hit.rigidbody = p.body ? p.body->rb : nullptr;
      // Overlap at the start is settled by the exact test before any sweep, so such a collider
      // gets its one hit at distance 0 and skips the sweep below.
      if (physics_detail::SphereTouches(p.geometry, pose, origin, radius, &hit.point)) {
        hit.normal = -dir;
        hit.distance = 0.0f;
        out.push_back(hit);
        return;
      }
      if (distance <= 0.0f) return;
      ClosestSweep sweep;
      // Sweeps against this collider's own shape and pose, not the body's whole shape, so each
      // part of a body can give its own hit.
      btCollisionWorld::objectQuerySingle(&sphere, from, to, o, p.shape.get(), pose, sweep, 0.0f);
      if (!sweep.hit) return;
      hit.point = ToVec3(sweep.point);
      hit.normal = ToVec3(sweep.normal);
      // The fraction is of the whole path: 0.25 of a cast over 8 units is a distance of 2.
      hit.distance = sweep.m_closestHitFraction * distance;
      out.push_back(hit);
    });
  }
  // std::sort, unlike stable_sort, needs no buffer; the collider's id keeps equal distances in one order.
  std::sort(out.begin(), out.end(), [](const SphereCastHit& a, const SphereCastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->InstanceId() < b.collider->InstanceId();
  });
}

}  // namespace eng
