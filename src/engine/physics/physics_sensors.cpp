// Trigger sensors: one pulse per physics step, after the trigger callbacks.
#include <algorithm>

#include "engine/core/node.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/cone_volume.h"
#include "engine/physics/physics_world_impl.h"

namespace eng {

using physics_detail::Access;
using physics_detail::ColliderProxy;
using physics_detail::ObjectInfo;
using physics_detail::SensorProxy;

void PhysicsWorld::Impl::UpdateSensors() {
  // A listener may enable or disable sensors; a sensor moved in the list meanwhile waits a step at most.
  for (size_t i = 0; i < sensors.size(); ++i) Pulse(*sensors[i]);
}

// Finds the nodes inside the sensor's cone: the broadphase narrows the field by the cone's
// bounding box, then an exact hull test decides.
void PhysicsWorld::Impl::Pulse(SensorProxy& s) {
  TriggerSensor& ts = *s.sensor;
  const float length = std::max(ts.Length(), 0.0f);
  const float angle = std::clamp(ts.Angle(), 0.0f, 180.0f);
  // The hull is built again only when the clamped length or angle differs from the cached one.
  if (!s.hull || length != s.length || angle != s.angle) {
    s.hull = physics_detail::BuildCone(length, angle);
    s.length = length;
    s.angle = angle;
  }
  const Node& n = ts.GetNode();
  const btTransform pose = physics_detail::ToBt(n.Position(), n.Rotation());
  btVector3 min;
  btVector3 max;
  s.hull->getAabb(pose, min, max);
  GatherCandidates(min, max);

  auto& seen = Access::SensorScratch(ts);
  seen.clear();
  const LayerMask mask = ts.DetectionMask();
  for (btCollisionObject* o : candidates) {
    const ObjectInfo* info = physics_detail::InfoOf(o);
    if (!info) continue;
    auto consider = [&](ColliderProxy& p) {
      if (!Layers::Contains(mask, p.collider->GetNode().Layer())) return;
      // A collider with a body counts as that body's node, so a body with three colliders in the
      // cone gives one entry.
      Node* target = p.body ? &p.body->rb->GetNode() : &p.collider->GetNode();
      // A sensor does not detect a node it hangs under, such as its own body.
      if (n.IsChildOf(*target)) return;
      const int id = target->InstanceId();
      // Checked before the costlier hull test. A part that missed adds no entry, so the body's
      // other parts still get their turn.
      if (std::any_of(seen.begin(), seen.end(), [id](const auto& d) { return d.id == id; })) return;
      if (!physics_detail::ConvexOverlap(*s.hull, pose, *p.shape, p.WorldTransform())) return;
      seen.push_back({id, Ref<Node>(target), 0});
    };
    if (info->kind == ObjectInfo::Kind::Collider) {
      consider(*info->collider);
    } else {
      for (ColliderProxy* p : info->body->parts) consider(*p);
    }
  }
  // Comes last because listeners may add or remove sensors, after which the proxy may be gone.
  Access::Refresh(ts);
}

}  // namespace eng
