#include "engine/rig/impulse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

Vec3 Impulse::OffsetAt(float time) const {
  const float size = glm::length(velocity);
  if (size <= 0.0f || duration <= 0.0f || Over(time)) return Vec3(0.0f);
  // An impulse made in a fixed step may start a little after the frame's time.
  const float age = std::max(0.0f, time - startTime);
  const float fade = 1.0f - age / duration;
  const float envelope = fade * fade;
  const float w = 2.0f * std::numbers::pi_v<float> * frequency * age;
  // Two incommensurate tones so the shake does not look like a spring.
  const float along = 0.7f * std::sin(w + phases[0]) + 0.3f * std::sin(1.7f * w + phases[1]);
  const float side = 0.35f * std::sin(1.3f * w + phases[2]);
  const Vec3 dir = velocity / size;
  Vec3 perp = glm::cross(dir, kUp);
  if (glm::length(perp) < 1e-4f) perp = glm::cross(dir, kRight);
  perp = glm::normalize(perp);
  return size * envelope * (dir * along + perp * side);
}

}  // namespace eng
