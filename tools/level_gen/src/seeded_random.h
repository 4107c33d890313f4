// The generator's random numbers: the same seed gives the same level on every machine and compiler,
// so the engine is fixed (mt19937) and the conversion to ranges is done here, not by the standard
// library's distributions, whose results are left to each library.
#pragma once

#include <cstdint>
#include <random>

namespace levelgen {

class SeededRandom {
 public:
  explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}

  // In [0, 1).
  float Unit() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  // In [lo, hi], both included.
  int RangeInt(int lo, int hi) { return lo + static_cast<int>(engine_() % static_cast<std::uint32_t>(hi - lo + 1)); }
  bool Chance(float p) { return Unit() < p; }

 private:
  std::mt19937 engine_;
};

}  // namespace levelgen
