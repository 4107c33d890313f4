// One camera shake in flight: a decaying wobble along its velocity (with a smaller sideways part),
// whose size is the velocity's length in metres.
#pragma once

#include "engine/core/math.h"

namespace eng {

struct Impulse {
  Vec3 velocity{0.0f};
  float startTime = 0.0f;  // game time
  float duration = 0.4f;
  float frequency = 15.0f;               // Hz
  float phases[3] = {0.0f, 0.0f, 0.0f};  // radians, drawn from the source's seed

  bool Over(float time) const { return time - startTime >= duration; }
  // The offset at game time `time`; zero once it is over.
  Vec3 OffsetAt(float time) const;
};

}  // namespace eng
