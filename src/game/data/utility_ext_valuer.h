// Number-to-text formatting for money, prices, times and masked texts. Number texts use the
// separators of the user's locale; when the locale gives no grouping (the "C" locale) they use a
// '.' decimal point and ',' between groups of three digits. Values are rounded half away from zero
// on their shortest decimal text, so 0.125 with two decimals shows 0.13.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game::UtilityExt {

struct NumberSeparators {
  char decimalPoint = '.';
  char groupSeparator = ',';
  // Group sizes from the right as std::numpunct gives them: the last size repeats; a size of 0 or
  // less ends the grouping.
  std::string grouping = "\3";

  static NumberSeparators FromUserLocale();
};

struct Valuer {
  // "1K", "1.25M", "-5,000": thousands and millions by thresholds (see the .cpp).
  static std::string ToCoins(int num);
  static std::string ToCoins(float num);
  // Nearest integer, halves away from zero; clamped to the int range, NaN gives 0.
  static int RoundToInt(float value);
  // Group separators and exactly two decimals: 12,000.50.
  static std::string ToUsd(float usd);
  static std::string ToUsd(std::int64_t usdCent);
  // A whole value as its plain text (3), any other with group separators and `dotNum` decimals
  // (a negative count reads as 0).
  static std::string Float2String(float v, int dotNum);
  // "hh:mm:ss" of the hours within a day; the sign and fractions of a second are not shown.
  static std::string ToTime(float seconds);
  // Masks the middle characters (counted as Unicode code points of the UTF-8 text) with '*'.
  static std::string HideChars(std::string_view str);

  // Set once from the user's locale on first use; settable for hosts and tests.
  static const NumberSeparators& Separators();
  static void SetSeparators(NumberSeparators separators);
};

}  // namespace game::UtilityExt
