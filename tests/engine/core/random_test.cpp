#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

std::vector<std::uint32_t> Draws(eng::Random& random, int n) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(random());
  return out;
}

TEST(Random, ASeedRepeatsItsStreamAndOtherSeedsDiffer) {
  eng::Random a(42), b(42), c(43);
  const std::vector<std::uint32_t> first = Draws(a, 64);
  EXPECT_EQ(first, Draws(b, 64));
  EXPECT_NE(first, Draws(c, 64));
  // Setting the run seed again restarts the stream from its beginning.
  a.SetRunSeed(42);
  EXPECT_EQ(Draws(a, 64), first);
}

TEST(Random, EachPlayRestartsFromItsOwnSeed) {
  eng::Random random(7);
  Draws(random, 10);  // draws before the first play (the menu) do not shift it
  EXPECT_EQ(random.StartPlay(), 7u);
  const std::vector<std::uint32_t> play0 = Draws(random, 16);
  const std::uint32_t seed1 = random.StartPlay();
  const std::vector<std::uint32_t> play1 = Draws(random, 16);
  EXPECT_NE(seed1, 7u);
  EXPECT_NE(play0, play1);
  EXPECT_EQ(random.Plays(), 2);

  eng::Random again(7);
  again.StartPlay();
  EXPECT_EQ(Draws(again, 16), play0);
  again.StartPlay();
  EXPECT_EQ(Draws(again, 16), play1);
  // Neighbouring runs and plays do not share a play seed.
  std::set<std::uint32_t> seeds;
  for (std::uint32_t run = 1; run <= 20; ++run) {
    for (int play = 0; play < 20; ++play) seeds.insert(eng::Random::PlaySeed(run, play));
  }
  EXPECT_EQ(seeds.size(), 400u);
}

// The stream of a seed is std::mt19937's, the same in every standard library; these are its first
// outputs for the standard's default seed, so a change of engine or mapping shows here.
TEST(Random, TheStreamIsTheStandardOne) {
  eng::Random random(5489);
  EXPECT_EQ(random(), 3499211612u);
  EXPECT_EQ(random(), 581869302u);
  eng::Random value(5489);
  EXPECT_FLOAT_EQ(value.Value(), static_cast<float>(3499211612u >> 8) / 16777216.0f);
}

TEST(Random, RangesStayInsideAndReachTheirEnds) {
  struct Case {
    int lo, hi;
  };
  for (const Case c : {Case{0, 0}, Case{3, 1}, Case{-2, 2}, Case{0, 1}, Case{-2147483647 - 1, 2147483647}}) {
    eng::Random random(11);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
      const int v = random.RangeInt(c.lo, c.hi);
      if (c.hi <= c.lo) {
        ASSERT_EQ(v, c.lo) << c.lo << ".." << c.hi;
      } else {
        ASSERT_GE(v, c.lo) << c.lo << ".." << c.hi;
        ASSERT_LE(v, c.hi) << c.lo << ".." << c.hi;
      }
      seen.insert(v);
    }
    if (c.hi > c.lo && static_cast<long long>(c.hi) - c.lo < 10) {
      EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo + 1)) << c.lo << ".." << c.hi;
    }
  }
  eng::Random random(3);
  EXPECT_EQ(random.Index(0), 0u);
  EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
  EXPECT_EQ(random.Range(5.0f, 1.0f), 5.0f);
  for (int i = 0; i < 1000; ++i) {
    const float v = random.Range(-1.0f, 1.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LT(v, 1.0f);
    // Ranges far from zero round coarsely; the draw still never reaches the top.
    ASSERT_LT(random.Range(1e7f, 1e7f + 1.0f), 1e7f + 1.0f);
    const eng::Vec2 p = random.InsideUnitCircle();
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
  }
}

}  // namespace
