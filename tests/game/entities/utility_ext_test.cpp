/*
 * Checks a weighted colour distance, a random in-place reordering of a list and a text of whole
 * seconds since the epoch. Colours and times are compared with tables; the reordering is random,
 * so it is judged by properties that must hold for each seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "game/entities/utility_ext_array.h"
#include "game/entities/utility_ext_color.h"
#include "game/entities/utility_ext_time_stamp.h"

namespace {

using game::UtilityExt::ArrayExt;
using game::UtilityExt::ColorExt;

TEST(ColorExt, Difference) {
  struct Case {
    eng::Color a, b;
    float expected;
  };
  // 65025 is 255 squared and 765 is 3 * 255, so a single full channel of weight w gives sqrt(w *
  // 65025) / 765. Green weighs 4, which is where its factor 2 comes from.
  const Case cases[] = {
      {{0.3f, 0.6f, 0.9f, 1}, {0.3f, 0.6f, 0.9f, 1}, 0.0f},
      {{0, 0, 0, 1}, {1, 1, 1, 1}, 1.0f},
      {{1, 0, 0, 1}, {0, 0, 0, 1}, std::sqrt(2.5f * 65025.0f) / 765.0f},  // ~0.527
      {{0, 0, 1, 1}, {0, 0, 0, 1}, std::sqrt(3.0f * 65025.0f) / 765.0f},  // red mean 0: blue weighs 3
      {{0, 1, 0, 1}, {0, 0, 0, 1}, 2.0f * 255.0f / 765.0f},
      {{1, 1, 1, 0}, {1, 1, 1, 1}, 0.0f},  // alpha ignored
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ColorExt::Difference(c.a, c.b), c.expected, 1e-5f);
    EXPECT_NEAR(ColorExt::Difference(c.b, c.a), c.expected, 1e-5f);
  }
  EXPECT_NEAR(ColorExt::Difference({1, 0, 0, 1}, {0, 0, 0, 1}), 0.527f, 1e-3f);
}

TEST(ArrayExt, DisorderKeepsShortListsAndSwapsOnlyMirrorPairs) {
  std::mt19937 random(12345);
  std::vector<int> empty;
  ArrayExt::Disorder(empty, random);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one{7};
  ArrayExt::Disorder(one, random);
  EXPECT_EQ(one, std::vector<int>{7});

  for (int n : {2, 3, 7, 8}) {
    std::vector<int> original(n);
    for (int i = 0; i < n; ++i) original[i] = i * 10;
    bool changed = false;
    // One seed may leave a list as it was, so a change is only demanded once over the 20 seeds.
    for (unsigned seed = 1; seed <= 20; ++seed) {
      std::mt19937 seeded(seed);
      std::vector<int> list = original;
      ArrayExt::Disorder(list, seeded);
      std::vector<int> sorted = list;
      std::sort(sorted.begin(), sorted.end());
      // The original is ascending, so sorting the result must restore it; a lost or doubled
      // element would show here.
      EXPECT_EQ(sorted, original) << n;
      // Every swap pairs i with n - 1 - i, so an element ends where it was or at its mirror.
      for (int p = 0; p < n; ++p) {
        EXPECT_TRUE(list[p] == original[p] || list[p] == original[n - 1 - p]) << n << " at " << p;
      }
      changed = changed || list != original;
    }
    EXPECT_TRUE(changed) << n;
  }
}

TEST(GetTimeStamp, RoundsToTheNearestSecondHalvesToEven) {
  using namespace std::chrono;
  struct Case {
    milliseconds sinceEpoch;
    const char* text;
  };
  // 1500 and 2500 ms both lie halfway and both give 2, the even neighbour.
  const Case cases[] = {
      {milliseconds(0), "0"},
      {milliseconds(1400), "1"},
      {milliseconds(1500), "2"},
      {milliseconds(2500), "2"},
      {milliseconds(2501), "3"},
      {milliseconds(1700000000499), "1700000000"},
      {milliseconds(1700000000500), "1700000000"},
      {milliseconds(1700000001500), "1700000002"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::UtilityExt::GetTimeStamp(system_clock::time_point(c.sinceEpoch)), c.text) << c.sinceEpoch.count();
  }
  const long long now = std::stoll(game::UtilityExt::GetTimeStamp());
  // The two clock readings are taken at different moments and one is rounded, so they may differ
  // slightly.
  EXPECT_LE(std::llabs(now - static_cast<long long>(std::time(nullptr))), 2);
}

}  // namespace
