/*
 * Decides which Bullet objects may meet, at three levels. PairFilter applies WantsPair when the
 * broadphase finds a pair, PairDispatcher applies it again before the narrow phase, and PartsMeet
 * then filters the single parts of compound shapes by layer. The dispatcher also skips pairs at
 * rest by comparing its step with each object's movedStep, so SetStep must run before a step's
 * collision pass and moved objects must carry that same number.
 */
#include "engine/physics/pair_rules.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/physics/physics_world_impl.h"

namespace eng::physics_detail {

bool WantsPair(const ObjectInfo& a, const ObjectInfo& b) {
  // Keeps a body from meeting its own attached colliders, such as a trigger it carries.
  if (a.body && a.body == b.body) return false;
  // The masks cover whole objects, so one matching part lets the pair through: if a body has parts
  // on layers 1 and 2 and just 2 meets the other object, PartsMeet has to drop the part on layer
  // 1.
  if ((a.layers & b.collidesWith) == 0) return false;
  // Triggers need a body on at least one side, but it may be kinematic; solid contacts need a
  // simulated one.
  if (a.trigger || b.trigger) return a.body != nullptr || b.body != nullptr;
  return a.dynamic || b.dynamic;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  const ObjectInfo* ia = InfoOf(oa);
  const ObjectInfo* ib = InfoOf(ob);
  return ia && ib && WantsPair(*ia, *ib);
}

PairDispatcher::PairDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
  setNearCallback(&PairDispatcher::NearCallback);
}

bool PairDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  // Kinds and layers may have changed since the broadphase made the pair.
  const ObjectInfo* ia = InfoOf(a);
  const ObjectInfo* ib = InfoOf(b);
  return ia && ib && WantsPair(*ia, *ib);
}

namespace {
bool MovedIn(const btCollisionObject* o, unsigned step) {
  const ObjectInfo* info = InfoOf(o);
  if (!info) return true;
  if (info->movedStep == step) return true;
  // Bullet moves simulated bodies itself without stamping movedStep, so an awake one counts as
  // moved and a sleeping one as still.
  return info->dynamic && o->isActive();
}
}  // namespace

void PairDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                  const btDispatcherInfo& info) {
  // A pair of objects that both stayed where they were keeps last step's contacts: this is what makes a
  // field of waiting kinematic triggers cost nothing while nothing comes near.
  const unsigned step = static_cast<PairDispatcher&>(dispatcher).step_;
  // A pair without an algorithm has no earlier contacts to keep, so it takes the full path even
  // when both objects are at rest.
  if (pair.m_algorithm) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!MovedIn(a, step) && !MovedIn(b, step)) return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

namespace {
bool PartsMeet(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* pa = static_cast<const ColliderProxy*>(a->getUserPointer());
  const auto* pb = static_cast<const ColliderProxy*>(b->getUserPointer());
  // Shapes without a collider behind them have no layer to check and are let through.
  if (!pa || !pb) return true;
  return pa->matrix->Collides(pa->layer, pb->layer);
}
}  // namespace

void InstallPartFilter() {
  // These are process-wide Bullet globals shared by every world, so PartsMeet reads the matrix
  // from the proxy. Bullet uses one for a compound against a single shape and the other for two
  // compounds.
  gCompoundChildShapePairCallback = &PartsMeet;
  gCompoundCompoundChildShapePairCallback = &PartsMeet;
}

}  // namespace eng::physics_detail
