// Readings of a field's text as a value, shared by data tables and the configuration. They do not
// depend on the process locale: numbers use a point for decimals and no group separators.
#pragma once

#include <cstdint>
#include <string_view>

namespace fw {

// Without leading and trailing spaces, tabs, CR, LF, VT and FF.
std::string_view TrimWhiteSpace(std::string_view text);

// Decimal digits with an optional sign; white space around the number is allowed. False when the
// text is no such number or does not fit.
bool TryParseInt32(std::string_view text, std::int32_t& out);
bool TryParseInt64(std::string_view text, std::int64_t& out);
// A decimal number (optional sign, point, exponent); white space around it is allowed. Infinities,
// NaN and numbers out of range are refused.
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);
// "True" or "False" in any letter case; white space around it is allowed.
bool TryParseBool(std::string_view text, bool& out);

}  // namespace fw
