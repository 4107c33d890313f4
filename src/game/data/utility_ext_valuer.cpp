/*
 * Turns numbers into display text through one decimal formatter. FormatNumber handles NaN and the
 * infinities, takes the value's shortest fixed text and passes it to FormatDecimal, which rounds
 * and groups the digits as characters, so binary fractions do not disturb the result. The
 * separators are one shared value, filled from the user's locale on first use unless SetSeparators
 * came earlier. ToTime and HideChars do not use that path: one prints clock digits, the other
 * masks UTF-8 characters.
 */
#include "game/data/utility_ext_valuer.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <exception>
#include <locale>
#include <optional>
#include <vector>

namespace game::UtilityExt {
namespace {

// Empty until Separators or SetSeparators fills it; both work on this same object through the
// returned reference.
std::optional<NumberSeparators>& Current() {
  static std::optional<NumberSeparators> separators;
  return separators;
}

// Separators are single chars put into UTF-8 text, so a locale's byte of 0x80 or above would leave
// a broken sequence there.
bool PlainAscii(char c) { return c >= 0x20 && c < 0x7f; }

// Inserts group separators into a run of integer digits.
std::string Group(const std::string& digits, const NumberSeparators& s) {
  std::string out;
  size_t remaining = digits.size();
  size_t pos = 0;
  std::vector<size_t> groups;  // sizes from the right
  size_t gi = 0;
  size_t size = 0;
  while (remaining > 0) {
    // Once the listed sizes run out, the last one stays in force: with sizes 3 and 2, 1234567 is
    // cut into 3, 2 and 2 digits from the right and reads "12,34,567".
    if (gi < s.grouping.size()) size = static_cast<unsigned char>(s.grouping[gi++]);
    if (size == 0 || size == static_cast<unsigned char>(CHAR_MAX) || size >= remaining) {
      groups.push_back(remaining);
      break;
    }
    groups.push_back(size);
    remaining -= size;
  }
  // The sizes were collected from the right but the digits are copied from the left, hence the
  // reverse walk.
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
    if (!out.empty()) out += s.groupSeparator;
    out.append(digits, pos, *it);
    pos += *it;
  }
  return out;
}

// `fixed` is a number in plain decimal notation ("-12.345"). Rounds it half away from zero to at
// most `maxDecimals`, pads to at least `minDecimals`, and writes it with the separators.
std::string FormatDecimal(std::string_view fixed, int minDecimals, int maxDecimals, bool grouped) {
  const NumberSeparators& s = Valuer::Separators();
  const bool negative = !fixed.empty() && fixed.front() == '-';
  if (negative) fixed.remove_prefix(1);
  const size_t point = fixed.find('.');
  std::string digits(fixed.substr(0, point));
  std::string fraction(point == std::string_view::npos ? std::string_view() : fixed.substr(point + 1));

  const size_t keep = static_cast<size_t>(maxDecimals);
  if (fraction.size() > keep) {
    // The first dropped digit alone decides. The sign is already removed, so rounding up here
    // means away from zero for negative numbers too.
    const bool up = fraction[keep] >= '5';
    fraction.resize(keep);
    if (up) {
      // Joining both parts lets a carry cross the decimal point: 999.96 with one decimal becomes
      // "9999", then "10000", and splits again into "1000" and "0".
      std::string all = digits + fraction;
      size_t i = all.size();
      while (i > 0 && all[i - 1] == '9') all[--i] = '0';
      if (i == 0) {
        all.insert(all.begin(), '1');
      } else {
        ++all[i - 1];
      }
      digits = all.substr(0, all.size() - keep);
      fraction = all.substr(all.size() - keep);
    }
  }
  while (fraction.size() < static_cast<size_t>(minDecimals)) fraction += '0';
  while (fraction.size() > static_cast<size_t>(minDecimals) && fraction.back() == '0') fraction.pop_back();
  if (digits.empty()) digits.push_back('0');

  // Checked after rounding, so -0.001 with two decimals shows "0.00" and not "-0.00".
  const bool zero =
      digits.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
  std::string out = negative && !zero ? "-" : "";
  out += grouped ? Group(digits, s) : digits;
  if (!fraction.empty()) {
    out += s.decimalPoint;
    out += fraction;
  }
  return out;
}

// T stays the caller's type on purpose: the shortest text of the float 0.1 is "0.1", while the
// same value widened to double would spell out its binary error. The buffer has room for any
// finite double in fixed notation.
template <typename T>
std::string ShortestFixed(T value) {
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

template <typename T>
std::string FormatNumber(T value, int minDecimals, int maxDecimals, bool grouped) {
  // These values have no decimal digits for FormatDecimal to split, so they must leave before it.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return FormatDecimal(ShortestFixed(value), minDecimals, maxDecimals, grouped);
}

// The text's characters, each as its own UTF-8 byte run; a byte that starts no valid sequence is a
// character by itself, so nothing is lost.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the length: 0xC3 shifted right by 5 is 6, so two bytes.
    // The checks below fall back to one byte when the text ends early or a continuation byte is
    // wrong.
    size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + len > text.size()) len = 1;
    for (size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        len = 1;
        break;
      }
    }
    out.push_back(text.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace

NumberSeparators NumberSeparators::FromUserLocale() {
  NumberSeparators s;
  try {
    const std::locale user("");
    const auto& punct = std::use_facet<std::numpunct<char>>(user);
    const char point = punct.decimal_point();
    const char sep = punct.thousands_sep();
    const std::string grouping = punct.grouping();
    if (PlainAscii(point)) s.decimalPoint = point;
    // A group separator equal to the decimal point would make numbers ambiguous, so such a locale
    // keeps the default grouping.
    if (!grouping.empty() && PlainAscii(sep) && sep != s.decimalPoint) {
      s.groupSeparator = sep;
      s.grouping = grouping;
    } else if (s.decimalPoint == ',') {
      // The default ',' would clash with a decimal comma; with '.' instead, 1234.5 reads
      // "1.234,5".
      s.groupSeparator = '.';
    }
  } catch (const std::exception&) {
    // An unknown locale in the environment: the defaults stand.
  }
  return s;
}

// The returned reference stays valid, but its contents change with a later SetSeparators.
const NumberSeparators& Valuer::Separators() {
  std::optional<NumberSeparators>& current = Current();
  if (!current) current = NumberSeparators::FromUserLocale();
  return *current;
}

void Valuer::SetSeparators(NumberSeparators separators) { Current() = std::move(separators); }

// Larger amounts keep fewer decimals, and trailing zeros are dropped: 123456789 gives "123.5M",
// 12345678 gives "12.35M", 123456 gives "123K" and 1234 gives "1.23K".
std::string Valuer::ToCoins(int num) {
  // Thresholds from the top; the K and M texts show no group separators.
  if (num > 99999999) return FormatNumber(num / 1000000.0, 0, 1, false) + "M";
  if (num > 999999) return FormatNumber(num / 1000000.0, 0, 2, false) + "M";
  if (num > 99999) return FormatNumber(num / 1000.0, 0, 0, false) + "K";
  if (num >= 1000) return FormatNumber(num / 1000.0, 0, 2, false) + "K";
  // Negative amounts pass every threshold and end here, which is why this branch groups.
  return FormatNumber(static_cast<double>(num), 0, 0, true);
}

// Rounding comes before the thresholds, so 999.6 becomes 1000 and shows "1K".
std::string Valuer::ToCoins(float num) { return ToCoins(RoundToInt(num)); }

int Valuer::RoundToInt(float value) {
  if (std::isnan(value)) return 0;
  // INT_MAX has no exact float, so the bound is 2 to the power of 31. Testing it before the cast
  // matters, since converting an out-of-range value is undefined.
  if (value >= 2147483648.0f) return INT_MAX;
  if (value <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(std::lround(value));
}

std::string Valuer::ToUsd(float usd) { return FormatNumber(usd, 2, 2, true); }

std::string Valuer::ToUsd(std::int64_t usdCent) { return ToUsd(static_cast<float>(usdCent) * 0.01f); }

std::string Valuer::Float2String(float v, int dotNum) {
  // A whole value ignores dotNum: 1234 gives "1234", while 1234.5 with one decimal gives
  // "1,234.5".
  if (std::isfinite(v) && v - std::trunc(v) == 0.0f) return FormatNumber(v, 0, 0, false);
  const int decimals = dotNum < 0 ? 0 : dotNum;
  return FormatNumber(v, decimals, decimals, true);
}

std::string Valuer::ToTime(float seconds) {
  if (!std::isfinite(seconds)) return "00:00:00";
  // Whole milliseconds first, as a duration keeps them; then only the seconds within a day show.
  const double millis = std::round(std::fabs(static_cast<double>(seconds)) * 1000.0);
  // 59.9996 seconds round to 60000 ms and show "00:01:00"; 90000 seconds show "01:00:00". Reducing
  // to one day before the cast keeps huge inputs within int.
  const double inDay = std::fmod(std::floor(millis / 1000.0), 86400.0);
  const int total = static_cast<int>(inDay);
  char text[16];
  std::snprintf(text, sizeof(text), "%02d:%02d:%02d", total / 3600, total / 60 % 60, total % 60);
  return text;
}

std::string Valuer::HideChars(std::string_view str) {
  const std::vector<std::string_view> chars = Characters(str);
  const size_t n = chars.size();
  size_t first = 0;
  size_t last = 0;  // masked: [first, last)
  // Six or more characters keep three in front and two behind: "12345678" gives "123***78". Three
  // to five keep one at each end, and shorter texts come back unchanged.
  if (n >= 6) {
    first = 3;
    last = n - 2;
  } else if (n >= 3) {
    first = 1;
    last = n - 1;
  } else {
    return std::string(str);
  }
  std::string out;
  out.reserve(str.size());
  for (size_t i = 0; i < n; ++i) {
    if (i >= first && i < last) {
      out += '*';
    } else {
      out.append(chars[i]);
    }
  }
  return out;
}

}  // namespace game::UtilityExt
