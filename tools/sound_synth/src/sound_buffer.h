// One mono sound as floating-point samples in [-1, 1] at a fixed sample rate.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace synth {

struct SoundBuffer {
  int sampleRate = 44100;
  std::vector<float> samples;

  double Duration() const { return static_cast<double>(samples.size()) / sampleRate; }
};

inline std::size_t SamplesFor(double seconds, int sampleRate) {
  return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * sampleRate));
}

}  // namespace synth
