// Makes camera shakes: each GenerateImpulse sends an impulse to every brain of the world. A shake's
// size scales with the impulse: DefaultVelocity × strength, or the velocity given, in metres. Its
// wobble comes from the source's seed, so the same seed and calls shake the same way every run.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class ImpulseSource : public Component {
 public:
  // The direction and size (metres) of an impulse of strength 1.
  const Vec3& DefaultVelocity() const { return defaultVelocity_; }
  void SetDefaultVelocity(const Vec3& v) { defaultVelocity_ = v; }
  // Seconds until a shake has died out.
  float Duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds; }
  float Frequency() const { return frequency_; }
  void SetFrequency(float hertz) { frequency_ = hertz; }
  std::uint32_t Seed() const { return seed_; }
  // Restarts the sequence of wobbles.
  void SetSeed(std::uint32_t seed);

  void GenerateImpulse(float strength = 1.0f);
  void GenerateImpulse(const Vec3& velocity);

 private:
  float NextPhase();

  Vec3 defaultVelocity_{0.0f, -0.1f, 0.0f};
  float duration_ = 0.4f;
  float frequency_ = 15.0f;
  std::uint32_t seed_ = 1;
  std::uint32_t state_ = 1;
};

}  // namespace eng
