/*
 * Turns a blade at a steady rate in the physics step and reports vehicles whose energy pool
 * touches its trigger. OnInit finds the body to turn, OnShow takes the cut height from the box
 * collider, and OnTriggerEnter hands that height to the vehicle with this entity's id.
 */
#include "game/entities/spin_blade_entity.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/entities/vehicle.h"

namespace game {

namespace {
constexpr std::string_view kEnergyPoolTag = "EnergyPool";
}

void SpinBladeEntity::RegisterComponent(eng::ComponentRegistry& registry) {
  registry.Register<SpinBladeEntity>(
      "SpinBladeEntity", [](SpinBladeEntity& c, eng::FieldReader& f) { c.rotSpeed = f.Float("rotSpeed", c.rotSpeed); });
}

Vehicle* SpinBladeEntity::EnergyPoolOwner(const eng::Collider& other) {
  const eng::Node& node = other.GetNode();
  if (!node.CompareTag(kEnergyPoolTag)) return nullptr;
  // The search starts at the parent, so a Vehicle on the pool's own node is not found.
  eng::Node* parent = node.Parent();
  return parent ? parent->GetComponentInParent<Vehicle>() : nullptr;
}

void SpinBladeEntity::OnInit(const std::any& userData) {
  EntityBase::OnInit(userData);
  rbody_ = GetNode().GetComponentInChildren<eng::RigidBody>();
  if (!rbody_) eng::Log::Warning("SpinBladeEntity '{}': no rigid body to turn.", GetNode().Name());
}

void SpinBladeEntity::OnShow(const std::any& userData) {
  EntityBase::OnShow(userData);
  if (const eng::BoxCollider* box = GetNode().GetComponentInChildren<eng::BoxCollider>()) {
    // This is the height relative to the collider's parent, not a world height; without a box
    // collider the earlier value stays.
    height_ = box->GetNode().LocalPosition().y;
  }
}

void SpinBladeEntity::FixedUpdate() {
  if (!rbody_) return;
  const eng::Vec3 euler = rbody_->GetNode().EulerAngles();
  const float step = GetTime().FixedDeltaTime();
  // At the default 100 degrees per second, a fixed step of 0.02 seconds adds 2 degrees.
  rbody_->MoveRotation(eng::Euler(euler.x, euler.y + step * rotSpeed, euler.z));
}

void SpinBladeEntity::OnTriggerEnter(eng::Collider& other) {
  if (Vehicle* vehicle = EnergyPoolOwner(other)) vehicle->CutEnergyPool(Id(), height_);
}

}  // namespace game
