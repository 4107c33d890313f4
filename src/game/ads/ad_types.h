// The kinds of advert and the outcomes the game hears about.
#pragma once

#include <string>

namespace game {

enum class ADType { InterAd = 0, VideoAd = 1 };
enum class ADResult { Start = 0, Close = 1 };
// Where the install came from, as far as attribution has told.
enum class AttributionState { Unknown = 0, NonOrganic = 1, Organic = 2 };

// What an ads network reports with its opening, closed and loaded events.
struct AdEventData {
  ADType type = ADType::InterAd;
  std::string message;
};

}  // namespace game
