// SpinBladeEntity: a hazard whose blade turns steadily about the world's vertical axis and tells every
// vehicle whose energy pool (a collider tagged "EnergyPool") enters its trigger volume about the cut.
// The turning goes through the physics engine, so the kinematic blade sweeps and pushes what it meets.
//
// The asset: a rigid body at or below the root (the blade), a box collider whose node's local height is
// the cut's height, and a trigger volume on a node whose body is the root's, so that the root hears it.
// Show parameters: the placement keys only.
#pragma once

#include "game/entities/entity_base.h"

namespace eng {
class Collider;
class ComponentRegistry;
class RigidBody;
}  // namespace eng

namespace game {

class Vehicle;

class SpinBladeEntity : public EntityBase {
 public:
  static constexpr float kDefaultRotSpeed = 100.0f;
  static constexpr float kDefaultHeight = 6.0f;

  // "SpinBladeEntity" with its field rotSpeed, for assets that carry the logic themselves.
  static void RegisterComponent(eng::ComponentRegistry& registry);

  // The vehicle that owns `other` when it is an energy pool: the collider's tag is "EnergyPool" and a
  // Vehicle sits on its parent node or above; null otherwise.
  static Vehicle* EnergyPoolOwner(const eng::Collider& other);

  float rotSpeed = kDefaultRotSpeed;  // degrees per second

  eng::RigidBody* Rbody() const { return rbody_; }
  float Height() const { return height_; }

  void OnInit(const std::any& userData) override;
  void OnShow(const std::any& userData) override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  eng::RigidBody* rbody_ = nullptr;
  float height_ = kDefaultHeight;
};

}  // namespace game
