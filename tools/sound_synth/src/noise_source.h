// White noise from a generator of our own (splitmix64): the standard library's distributions differ
// between implementations, and the sound files must come out byte-identical on every build.
#pragma once

#include <cstdint>

namespace synth {

class NoiseSource {
 public:
  explicit NoiseSource(std::uint64_t seed) : state_(seed) {}

  // Uniform in [-1, 1).
  float Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(static_cast<double>(z >> 11) * 0x1.0p-52 - 1.0);
  }

 private:
  std::uint64_t state_;
};

}  // namespace synth
