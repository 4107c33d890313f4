// The current time as whole seconds since the Unix epoch.
#pragma once

#include <chrono>
#include <string>

namespace game::UtilityExt {

// Seconds from 1970-01-01 00:00:00 UTC to now, rounded to the nearest second (halves to even), as
// decimal text.
std::string GetTimeStamp();
std::string GetTimeStamp(std::chrono::system_clock::time_point now);

}  // namespace game::UtilityExt
