// Random: the world's one source of random draws. Every draw of a play (stones, fragments, bursts,
// rivals' choices, effects, sound variation) comes from here, so a seed and the player's inputs decide
// the whole play. The bit stream is std::mt19937's (fixed by the standard) and the mapping to floats and
// ranges is our own, so a seed gives the same draws with every standard library.
//
// A run has one run seed; each level play reseeds from it and the play's number (StartPlay), so the first
// play of a run with seed S draws exactly what any other first play with seed S draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace eng {

class Random {
 public:
  using result_type = std::uint32_t;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return 0xffffffffu; }

  explicit Random(std::uint32_t runSeed = 1) { SetRunSeed(runSeed); }

  // Starts a run over: the stream restarts from `runSeed` and the next play is play 0.
  void SetRunSeed(std::uint32_t runSeed);
  std::uint32_t RunSeed() const { return runSeed_; }
  // A level play starts: the stream restarts from the play's seed; answers it.
  std::uint32_t StartPlay();
  // Plays started since the run seed was set.
  int Plays() const { return plays_; }
  // The seed of play `play` of a run seeded `runSeed`: the run seed itself for play 0.
  static std::uint32_t PlaySeed(std::uint32_t runSeed, int play);

  result_type operator()() { return engine_(); }
  // In [0, 1).
  float Value();
  // In [lo, hi); lo when hi <= lo.
  float Range(float lo, float hi);
  // In [lo, hi], both ends included; lo when hi <= lo.
  int RangeInt(int lo, int hi);
  // In [0, count); 0 when count is 0.
  std::size_t Index(std::size_t count);
  // A point in the unit disc, uniform over its area.
  Vec2 InsideUnitCircle();

 private:
  // In [0, bound) without the bias of a plain modulo; bound > 0.
  std::uint32_t Below(std::uint32_t bound);

  std::mt19937 engine_;
  std::uint32_t runSeed_ = 1;
  int plays_ = 0;
};

}  // namespace eng
