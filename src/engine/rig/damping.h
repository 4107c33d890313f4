// Frame-rate independent smoothing shared by the rig's damped followers.
#pragma once

#include <cmath>

namespace eng {

// The share of the remaining distance to cover in a frame of `dt` seconds so that a still goal is
// 99 % reached after `settleSeconds`. A settle time of 0 (or less) reaches the goal at once.
inline float DampFactor(float dt, float settleSeconds) {
  if (settleSeconds <= 0.0f) return 1.0f;
  if (dt <= 0.0f) return 0.0f;
  constexpr float kLn100 = 4.6051702f;
  return 1.0f - std::exp(-kLn100 * dt / settleSeconds);
}

}  // namespace eng
