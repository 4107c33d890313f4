#include "game/entities/utility_ext_time_stamp.h"

#include <cmath>
#include <cstdint>

namespace game::UtilityExt {

std::string GetTimeStamp() { return GetTimeStamp(std::chrono::system_clock::now()); }

std::string GetTimeStamp(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  // Whole seconds and the rest apart, so the rounding does not lose the sub-second part to a double.
  const auto since = now.time_since_epoch();
  std::int64_t seconds = duration_cast<std::chrono::seconds>(since).count();
  auto rest = since - std::chrono::seconds(seconds);
  if (rest < decltype(rest)::zero()) {
    --seconds;
    rest += std::chrono::seconds(1);
  }
  const auto half = duration_cast<decltype(rest)>(milliseconds(500));
  if (rest > half || (rest == half && seconds % 2 != 0)) ++seconds;
  return std::to_string(seconds);
}

}  // namespace game::UtilityExt
