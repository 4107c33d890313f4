// Integer arithmetic for progress values (money, levels, counters) that stops at the type's bounds
// instead of wrapping: a sale near the top of the range leaves the largest balance, never a negative
// one that the "never below 0" rule would then store as 0.
#pragma once

#include <concepts>
#include <limits>

namespace game::Saturating {

template <std::integral T>
constexpr T Add(T a, T b) {
  T sum{};
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::integral T>
constexpr T Sub(T a, T b) {
  T difference{};
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::integral T>
constexpr T Mul(T a, T b) {
  T product{};
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

}  // namespace game::Saturating
