/*
 * Turns a shake request into an Impulse stamped with the current game time and hands it to the
 * world's RigSystem. Phases come from a xorshift generator, so SetSeed must precede the calls it
 * is to govern.
 */
#include "engine/rig/impulse_source.h"

#include <numbers>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/rig/rig_system.h"

namespace eng {

void ImpulseSource::SetSeed(std::uint32_t seed) {
  seed_ = seed;
  state_ = seed == 0 ? 1u : seed;  // xorshift never leaves 0
}

float ImpulseSource::NextPhase() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The remainder runs from 0 to 99999, so the phase stays below 2π; a state of 150000 leaves
  // 50000 and gives π.
  return static_cast<float>(state_ % 100000u) / 100000.0f * 2.0f * std::numbers::pi_v<float>;
}

void ImpulseSource::GenerateImpulse(float strength) { GenerateImpulse(defaultVelocity_ * strength); }

void ImpulseSource::GenerateImpulse(const Vec3& velocity) {
  if (duration_ <= 0.0f) {
    Log::Warning("ImpulseSource '{}': duration {} makes no shake", GetNode().Name(), duration_);
    return;
  }
  Impulse impulse;
  impulse.velocity = velocity;
  impulse.startTime = GetTime().GameTime();
  impulse.duration = duration_;
  impulse.frequency = frequency_;
  for (float& p : impulse.phases) p = NextPhase();
  RigSystem::Of(GetWorld()).AddImpulse(impulse);
}

}  // namespace eng
