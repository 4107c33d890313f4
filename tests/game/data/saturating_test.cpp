/*
 * Runs saturating add, subtract and multiply over int operands: a result that fits is exact, and
 * one that does not stops at the nearer bound. Single checks extend this to 64-bit, unsigned and
 * compile-time use.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/data/saturating.h"

namespace {

namespace Saturating = game::Saturating;

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(Saturating, StopsAtTheBoundsOfTheType) {
  struct Case {
    char op;
    int a;
    int b;
    int result;
  };
  // Operands at the bounds need not clamp: kMax + kMin is exactly -1. In contrast, kMin * -1 would
  // be one more than kMax, so it stops at kMax.
  const Case cases[] = {
      {'+', kMax - 1, 5, kMax}, {'+', kMax, kMax, kMax}, {'+', kMin, -1, kMin}, {'+', kMin, kMin, kMin},
      {'+', kMax, kMin, -1},    {'+', 2, -7, -5},        {'-', 0, kMin, kMax},  {'-', kMin, 1, kMin},
      {'-', kMax, -1, kMax},    {'-', -1, kMax, kMin},   {'-', 10, 30, -20},    {'*', kMax, 2, kMax},
      {'*', kMin, -1, kMax},    {'*', kMin, 2, kMin},    {'*', kMax, -2, kMin}, {'*', 150, 3, 450},
      {'*', -4, 0, 0},
  };
  for (const Case& c : cases) {
    const int got = c.op == '+'   ? Saturating::Add(c.a, c.b)
                    : c.op == '-' ? Saturating::Sub(c.a, c.b)
                                  : Saturating::Mul(c.a, c.b);
    EXPECT_EQ(got, c.result) << c.a << " " << c.op << " " << c.b;
  }
  // Other widths use their own bounds.
  EXPECT_EQ(Saturating::Add<std::int64_t>(std::numeric_limits<std::int64_t>::max(), 1),
            std::numeric_limits<std::int64_t>::max());
  // Plain unsigned arithmetic would wrap 3 - 5 to a huge value.
  EXPECT_EQ(Saturating::Sub<unsigned>(3u, 5u), 0u);
  static_assert(Saturating::Add(kMax, 1) == kMax, "usable in constant expressions");
}

}  // namespace
