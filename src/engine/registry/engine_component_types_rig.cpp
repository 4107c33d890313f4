/*
 * Fills the camera and aiming rig components from JSON fields, with current values as fallbacks.
 * Links to scene nodes are not read as values: NodeRef gets a key and a callback that passes the
 * node to the component. Those callbacks hold the component by reference, so it must still be at
 * the same address when they run.
 */
#include <nlohmann/json.hpp>

#include "engine/assets/field_reader.h"
#include "engine/registry/engine_component_types.h"
#include "engine/rig/aim_solver.h"
#include "engine/rig/camera_brain.h"
#include "engine/rig/impulse_source.h"
#include "engine/rig/virtual_camera.h"

namespace eng {
namespace {

void ReadVirtualCamera(VirtualCamera& c, FieldReader& f) {
  f.NodeRef("follow", [&c](Node* n) { c.SetFollow(n); });
  f.NodeRef("lookAt", [&c](Node* n) { c.SetLookAt(n); });
  c.SetPriority(f.Int("priority", c.Priority()));
  c.SetFollowOffset(f.Vec3("followOffset", c.FollowOffset()));
  // One number damps every axis alike.
  const nlohmann::json& damping = f.Json("damping");
  // A number such as 0.5 becomes (0.5, 0.5, 0.5). Any other non-null value is read as a vector
  // under the same key, and null keeps the current damping.
  if (damping.is_number()) {
    c.SetDamping(Vec3(damping.get<float>()));
  } else if (!damping.is_null()) {
    c.SetDamping(f.Vec3("damping", c.Damping()));
  }
}

void ReadImpulseSource(ImpulseSource& c, FieldReader& f) {
  c.SetDefaultVelocity(f.Vec3("defaultVelocity", c.DefaultVelocity()));
  c.SetDuration(f.Float("duration", c.Duration()));
  c.SetFrequency(f.Float("frequency", c.Frequency()));
  // A negative seed wraps in the cast: -1 becomes 4294967295.
  if (f.Has("seed")) c.SetSeed(static_cast<std::uint32_t>(f.Int("seed")));
}

void ReadAimSolver(AimSolver& c, FieldReader& f) {
  f.NodeRef("target", [&c](Node* n) { c.SetTarget(n); });
  c.SetWeight(f.Float("weight", c.Weight()));
  c.SetSmoothing(f.Float("smoothing", c.Smoothing()));
  c.SetPitchEnabled(f.Bool("pitchEnabled", c.PitchEnabled()));
  // The two limits share one setter, so an entry with just "maxPitch" passes the current minimum
  // along with it.
  const float minPitch = f.Float("minPitch", c.MinPitch());
  c.SetPitchLimits(minPitch, f.Float("maxPitch", c.MaxPitch()));
}

}  // namespace

bool RegisterRigComponents(ComponentRegistry& registry) {
  bool ok = true;
  ok &= registry.Register<VirtualCamera>("VirtualCamera", ReadVirtualCamera);
  ok &= registry.Register<CameraBrain>(
      "CameraBrain", [](CameraBrain& c, FieldReader& f) { c.SetBlendTime(f.Float("blendTime", c.BlendTime())); });
  ok &= registry.Register<ImpulseSource>("ImpulseSource", ReadImpulseSource);
  ok &= registry.Register<AimSolver>("AimSolver", ReadAimSolver);
  return ok;
}

}  // namespace eng
