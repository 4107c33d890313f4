// Collider: the base of the collision shapes. A collider belongs to the nearest enabled RigidBody at or
// above its node (AttachedRigidbody()); without one it is static scenery. A solid collider of a body is a
// part of that body's shape; a trigger collider has a volume of its own that moves with its node (and so
// with the body) and reports its own overlaps. The node's layer is the collider's layer, and the node's
// scale applies to the shape. A disabled collider (component or node) takes no part in anything.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class RigidBody;

namespace physics_detail {
struct Access;
struct ColliderProxy;
}  // namespace physics_detail

// What a collider kind describes, before the node's scale; the centre is the base class's.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 size{1.0f};      // box
  float radius = 0.5f;  // sphere, capsule
  float height = 2.0f;  // capsule, end to end
  int axis = 1;         // capsule: 0 x, 1 y, 2 z
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // In the node's local space.
  const Vec3& Center() const { return center_; }
  void SetCenter(const Vec3& center);

  // The nearest enabled RigidBody at or above this node, or null.
  RigidBody* AttachedRigidbody() const;

  virtual ColliderShape Shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Kinds call this when their shape values change.
  void ShapeChanged();

 private:
  friend struct physics_detail::Access;

  bool isTrigger_ = false;
  Vec3 center_{0.0f};
  physics_detail::ColliderProxy* proxy_ = nullptr;
};

}  // namespace eng
