// RigidBody: makes its node, with the colliders at and below it (up to the next RigidBody), one body.
// A simulated body is moved by the physics step and writes its pose back to the node after each step;
// moving the node yourself teleports it (the velocity stays). A kinematic body follows its node and is
// moved by nothing else; a kinematic body moved by its node pushes simulated bodies in its way.
// Velocities are in world space, metres per second, at the centre of mass.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

namespace physics_detail {
struct Access;
struct BodyProxy;
}  // namespace physics_detail

// Rotation constraints, about the world axes.
enum RigidbodyConstraints : std::uint8_t {
  kConstraintsNone = 0,
  kFreezeRotationX = 1,
  kFreezeRotationY = 2,
  kFreezeRotationZ = 4,
  kFreezeRotation = 7,
};

class RigidBody : public Component {
 public:
  ~RigidBody() override;

  bool IsKinematic() const { return kinematic_; }
  // Either way the body starts from rest.
  void SetIsKinematic(bool kinematic);
  float Mass() const { return mass_; }
  void SetMass(float mass);  // kilograms; values below 1e-4 are raised to it
  // Drag slows a body by the factor 1 / (1 + drag * step) each step: 0 for none.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  std::uint8_t Constraints() const { return constraints_; }
  void SetConstraints(std::uint8_t constraints);
  // In the node's local space (scaled with it); the node's origin until set.
  const Vec3& CenterOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(const Vec3& local);

  // A kinematic body's velocity is what its node's motion gave it in the last step; setting it does nothing.
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& velocity);
  // An instant change of velocity, whatever the mass.
  void AddVelocityChange(const Vec3& delta);

  // The body's pose as the physics step sees it (node origin, not centre of mass), a rotation asked for
  // by MoveRotation included.
  Vec3 Position() const;
  Quat Rotation() const;
  // Turns the body to `rotation` in the next physics step: a kinematic body sweeps there (pushing what
  // it meets), a simulated one is set there.
  void MoveRotation(const Quat& rotation);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct physics_detail::Access;

  bool kinematic_ = false;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  std::uint8_t constraints_ = kConstraintsNone;
  Vec3 centerOfMass_{0.0f};
  // Kept here while the body has no physics state (disabled or not yet enabled).
  Vec3 velocity_{0.0f};
  physics_detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace eng
