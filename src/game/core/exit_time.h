// The stored form of the last exit time: UTC, "YYYY-MM-DD HH:MM:SS". One writer and one reader, so
// the text never depends on the device's locale.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace game {

std::string FormatExitTime(std::chrono::system_clock::time_point utc);
// Nothing for any other text, and for a time outside the clock's range.
std::optional<std::chrono::system_clock::time_point> ParseExitTime(std::string_view text);

}  // namespace game
