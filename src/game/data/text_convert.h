// The general text-to-value conversion of the game's data: integers, floating-point numbers, bools
// and strings from one piece of text (numbers and bools as the data table fields write them).
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/data_table/value_text.h"

namespace game {

// False, with the reason in `error`, when the text is no value of type T; `out` is then unchanged.
template <typename T>
bool ConvertText(std::string_view text, T& out, std::string& error) {
  static_assert(std::is_arithmetic_v<T> || std::is_same_v<T, std::string>,
                "text converts to numbers, bools and strings");
  bool ok = false;
  if constexpr (std::is_same_v<T, std::string>) {
    out = std::string(text);
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    ok = fw::TryParseBool(text, out);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    std::int64_t v = 0;
    ok = fw::TryParseInt64(text, v) && v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
    if (ok) out = static_cast<T>(v);
  } else if constexpr (std::is_integral_v<T>) {
    std::int64_t v = 0;
    ok = fw::TryParseInt64(text, v) && v >= 0 && static_cast<std::uint64_t>(v) <= std::numeric_limits<T>::max();
    if (ok) out = static_cast<T>(v);
  } else if constexpr (std::is_same_v<T, float>) {
    ok = fw::TryParseFloat(text, out);
  } else {
    double v = 0.0;
    ok = fw::TryParseDouble(text, v);
    if (ok) out = static_cast<T>(v);
  }
  if (!ok) error = "'" + std::string(text) + "' is not a valid value of the wanted type.";
  return ok;
}

}  // namespace game
