/*
 * Reads numbers and booleans out of text fields. The number readers trim the text, run
 * std::from_chars over the rest and accept it only when all of it was consumed. `out` is written
 * on success alone, so a caller's preset value survives a failed reading.
 */
#include "framework/data_table/value_text.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace fw {
namespace {

// The number without white space and a leading '+', which from_chars does not take.
bool NumberBody(std::string_view text, std::string_view& body) {
  body = TrimWhiteSpace(text);
  if (!body.empty() && body.front() == '+') {
    body.remove_prefix(1);
    // from_chars takes a minus itself, so without this check "+-5" would lose its plus and read as
    // -5.
    if (body.empty() || body.front() == '-' || body.front() == '+') return false;
  }
  return !body.empty();
}

template <typename T>
bool ParseInteger(std::string_view text, T& out) {
  std::string_view body;
  if (!NumberBody(text, body)) return false;
  T value{};
  const char* end = body.data() + body.size();
  auto [ptr, ec] = std::from_chars(body.data(), end, value, 10);
  // `ptr` short of the end means trailing characters, as in "12a"; `ec` reports overflow, as for
  // 2147483648 in an int32.
  if (ec != std::errc() || ptr != end) return false;
  out = value;
  return true;
}

template <typename T>
bool ParseReal(std::string_view text, T& out) {
  std::string_view body;
  if (!NumberBody(text, body)) return false;
  T value{};
  const char* end = body.data() + body.size();
  auto [ptr, ec] = std::from_chars(body.data(), end, value, std::chars_format::general);
  // from_chars also reads "inf" and "nan", so these have to be refused by value.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string_view TrimWhiteSpace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kSpace);
  // Without this, substr would throw for empty or all-blank text.
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

bool TryParseInt32(std::string_view text, std::int32_t& out) { return ParseInteger(text, out); }
bool TryParseInt64(std::string_view text, std::int64_t& out) { return ParseInteger(text, out); }
bool TryParseFloat(std::string_view text, float& out) { return ParseReal(text, out); }
bool TryParseDouble(std::string_view text, double& out) { return ParseReal(text, out); }

bool TryParseBool(std::string_view text, bool& out) {
  const std::string_view body = TrimWhiteSpace(text);
  if (EqualsNoCase(body, "true")) {
    out = true;
    return true;
  }
  if (EqualsNoCase(body, "false")) {
    out = false;
    return true;
  }
  return false;
}

}  // namespace fw
