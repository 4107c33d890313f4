// An in-place scramble of a list.
#pragma once

#include <cstddef>
#include <iterator>
#include <random>
#include <utility>

namespace game::UtilityExt {

struct ArrayExt {
  // n / 2 times: draws i from 0 to n / 2 (inclusive) and swaps the elements at i and n - 1 - i.
  // Lists of fewer than 2 elements stay as they are. `random` is any uniform random bit generator (the world's eng::Random in the game).
  template <typename List, typename Random>
  static void Disorder(List& list, Random& random) {
    const std::size_t n = std::size(list);
    if (n < 2) return;
    const std::size_t half = n / 2;
    std::uniform_int_distribution<std::size_t> pick(0, half);
    using std::swap;
    for (std::size_t k = 0; k < half; ++k) {
      const std::size_t i = pick(random);
      swap(list[i], list[n - 1 - i]);
    }
  }
};

}  // namespace game::UtilityExt
