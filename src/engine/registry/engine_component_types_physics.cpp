/*
 * Fills rigid bodies, colliders and trigger sensors from JSON fields. RegisterPhysicsComponents
 * gives the registry a reader for each component name, and that reader receives the component with
 * a FieldReader over its entry. Most fields pass the component's current value as the fallback and
 * write the result back, so an entry states just what differs. The three colliders run
 * ReadCollider for their common fields before reading their own shape.
 */
#include <nlohmann/json.hpp>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/trigger_sensor.h"
#include "engine/registry/engine_component_types.h"
#include "engine/registry/engine_component_types_fields.h"

namespace eng {
namespace {

using nlohmann::json;

// A list of "FreezeRotationX", "FreezeRotationY", "FreezeRotationZ", "FreezeRotation"; [] or "None" for none.
bool ReadConstraints(FieldReader& f, std::uint8_t& out) {
  const json& v = f.Json("constraints");
  if (v.is_null()) return false;
  // A lone string is wrapped into a one-element list, so "FreezeRotationX" and ["FreezeRotationX"]
  // take the same path. Any other non-array value skips the loop through `ok` and fails below it.
  const json names = v.is_string() ? json::array({v}) : v;
  std::uint8_t read = kConstraintsNone;
  bool ok = names.is_array();
  for (size_t i = 0; ok && i < names.size(); ++i) {
    const std::string name = names[i].is_string() ? names[i].get<std::string>() : std::string();
    // "None" adds no bits but clears none either: ["FreezeRotationX", "None"] still freezes X.
    if (name == "None") continue;
    if (name == "FreezeRotationX") {
      read |= kFreezeRotationX;
    } else if (name == "FreezeRotationY") {
      read |= kFreezeRotationY;
    } else if (name == "FreezeRotationZ") {
      read |= kFreezeRotationZ;
    } else if (name == "FreezeRotation") {
      read |= kFreezeRotation;
    } else {
      f.Fail("constraints", names[i].is_string() ? "unknown constraint '" + name +
                                                       "' (FreezeRotationX, FreezeRotationY, FreezeRotationZ, "
                                                       "FreezeRotation, None)"
                                                 : "expected a list of constraint names");
      return false;
    }
  }
  if (!ok) {
    f.Fail("constraints", "expected a list of constraint names");
    return false;
  }
  // Written after the whole list has parsed, so one bad name leaves the caller's value as it was.
  // An empty list gets here with kConstraintsNone and returns true, which clears the body's
  // constraints.
  out = read;
  return true;
}

void ReadBody(RigidBody& c, FieldReader& f) {
  c.SetIsKinematic(f.Bool("isKinematic", c.IsKinematic()));
  c.SetMass(f.Float("mass", c.Mass()));
  c.SetDrag(f.Float("drag", c.Drag()));
  c.SetAngularDrag(f.Float("angularDrag", c.AngularDrag()));
  c.SetUseGravity(f.Bool("useGravity", c.UseGravity()));
  std::uint8_t constraints = c.Constraints();
  if (ReadConstraints(f, constraints)) c.SetConstraints(constraints);
  // Unlike the fields above, the setter is not called at all when the key is absent.
  if (f.Has("centerOfMass")) c.SetCenterOfMass(f.Vec3("centerOfMass", c.CenterOfMass()));
}

void ReadCollider(Collider& c, FieldReader& f) {
  c.SetIsTrigger(f.Bool("isTrigger", c.IsTrigger()));
  c.SetCenter(f.Vec3("center", c.Center()));
}

// "X", "Y", "Z" or the axis index 0, 1, 2.
CapsuleCollider::Direction ReadDirection(FieldReader& f, CapsuleCollider::Direction fallback) {
  const json& v = f.Json("direction");
  if (v.is_null()) return fallback;
  // The cast relies on the enumerators being numbered 0, 1, 2 in X, Y, Z order, so 1 gives Y. A 3,
  // or a 1.0 that JSON holds as a float, falls through to the error.
  if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 2) {
    return static_cast<CapsuleCollider::Direction>(v.get<int>());
  }
  if (v.is_string()) {
    const std::string& axis = v.get_ref<const std::string&>();
    if (axis == "X") return CapsuleCollider::Direction::X;
    if (axis == "Y") return CapsuleCollider::Direction::Y;
    if (axis == "Z") return CapsuleCollider::Direction::Z;
  }
  f.Fail("direction", "expected \"X\", \"Y\", \"Z\" or 0, 1, 2");
  return fallback;
}

}  // namespace

bool RegisterPhysicsComponents(ComponentRegistry& registry) {
  bool ok = true;
  ok &= registry.Register<RigidBody>("RigidBody", ReadBody);
  ok &= registry.Register<BoxCollider>("BoxCollider", [](BoxCollider& c, FieldReader& f) {
    ReadCollider(c, f);
    c.SetSize(f.Vec3("size", c.Size()));
  });
  ok &= registry.Register<SphereCollider>("SphereCollider", [](SphereCollider& c, FieldReader& f) {
    ReadCollider(c, f);
    c.SetRadius(f.Float("radius", c.Radius()));
  });
  ok &= registry.Register<CapsuleCollider>("CapsuleCollider", [](CapsuleCollider& c, FieldReader& f) {
    ReadCollider(c, f);
    c.SetRadius(f.Float("radius", c.Radius()));
    c.SetHeight(f.Float("height", c.Height()));
    c.SetDirection(ReadDirection(f, c.GetDirection()));
  });
  ok &= registry.Register<TriggerSensor>("TriggerSensor", [](TriggerSensor& c, FieldReader& f) {
    c.SetLength(f.Float("length", c.Length()));
    c.SetAngle(f.Float("angle", c.Angle()));
    // Seeded with the current mask, which ReadLayerMask leaves alone when it returns false.
    LayerMask mask = c.DetectionMask();
    if (registry_detail::ReadLayerMask(f, "detectionMask", mask)) c.SetDetectionMask(mask);
  });
  return ok;
}

}  // namespace eng
