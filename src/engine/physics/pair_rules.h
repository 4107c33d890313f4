// Which pairs of Bullet objects the physics world lets meet, in place of Bullet's default filtering
// (which drops every kinematic-kinematic pair, triggers included), and the narrow-phase shortcut for
// pairs in which nothing moved. Internal to the physics module.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>

#include "engine/core/layers.h"

namespace eng::physics_detail {

struct BodyProxy;
struct ColliderProxy;

// The user pointer of every collision object the physics world puts into Bullet.
struct ObjectInfo {
  enum class Kind : std::uint8_t { Body, Collider };
  Kind kind = Kind::Collider;
  BodyProxy* body = nullptr;          // the body itself, or the body a collider object is attached to
  ColliderProxy* collider = nullptr;  // the collider of a collider object
  bool trigger = false;
  bool dynamic = false;        // a simulated body
  LayerMask layers = 0;        // the layers of the shapes in the object
  LayerMask collidesWith = 0;  // the layers the matrix lets them meet
  unsigned movedStep = 0;      // the step in which we last moved or reshaped it
};

inline ObjectInfo* InfoOf(const btCollisionObject* o) { return static_cast<ObjectInfo*>(o->getUserPointer()); }

bool WantsPair(const ObjectInfo& a, const ObjectInfo& b);

class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

class PairDispatcher : public btCollisionDispatcher {
 public:
  explicit PairDispatcher(btCollisionConfiguration* config);
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  void SetStep(unsigned step) { step_ = step; }
  unsigned Step() const { return step_; }

 private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  unsigned step_ = 0;
};

// Parts of one body's compound shape carry their own layers: Bullet asks this per pair of parts.
void InstallPartFilter();

}  // namespace eng::physics_detail
