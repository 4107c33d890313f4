#include "engine/core/random.h"

namespace eng {

void Random::SetRunSeed(std::uint32_t runSeed) {
  runSeed_ = runSeed;
  plays_ = 0;
  engine_.seed(runSeed);
}

std::uint32_t Random::StartPlay() {
  const std::uint32_t seed = PlaySeed(runSeed_, plays_++);
  engine_.seed(seed);
  return seed;
}

std::uint32_t Random::PlaySeed(std::uint32_t runSeed, int play) {
  if (play <= 0) return runSeed;
  // splitmix64's finaliser: neighbouring plays get unrelated streams.
  std::uint64_t z =
      (static_cast<std::uint64_t>(runSeed) << 32 | static_cast<std::uint32_t>(play)) + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return static_cast<std::uint32_t>(z ^ (z >> 31));
}

float Random::Value() {
  // The top 24 bits fill a float's mantissa exactly, so 1 is never reached.
  return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
}

float Random::Range(float lo, float hi) {
  if (!(hi > lo)) return lo;
  const float v = lo + (hi - lo) * Value();
  // Rounding of a wide range can land on hi itself.
  return v < hi ? v : lo;
}

std::uint32_t Random::Below(std::uint32_t bound) {
  // Draws in the last partial block of `bound` would favour the small results.
  const std::uint32_t limit = max() - max() % bound;
  std::uint32_t draw = engine_();
  while (draw >= limit) draw = engine_();
  return draw % bound;
}

int Random::RangeInt(int lo, int hi) {
  if (hi <= lo) return lo;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  if (span > max()) return static_cast<int>(static_cast<std::int64_t>(lo) + engine_());
  return static_cast<int>(static_cast<std::int64_t>(lo) + Below(static_cast<std::uint32_t>(span)));
}

std::size_t Random::Index(std::size_t count) {
  if (count == 0) return 0;
  return static_cast<std::size_t>(RangeInt(0, static_cast<int>(count - 1)));
}

Vec2 Random::InsideUnitCircle() {
  while (true) {
    const Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

}  // namespace eng
