// The keys and ad unit ids of the outside services. They are settings, never literals of the code:
// build settings (CMake cache values) by default, or a JSON file in the player's data folder that a
// release packaging puts there and that wins over them,
//   {"ATTRIBUTION_KEY": "...", "interAdUnitId": "...", "viedoAdUnitId": "...", "ANALYTICS_KEY": "..."}
// Without the file every value is empty and the services run unkeyed. A value of the wrong form is
// dropped with a warning that names the key, never the value.
#pragma once

#include <string>

namespace game {

struct ServiceKeys {
  std::string ATTRIBUTION_KEY;      // 22 letters (both cases) and digits
  std::string ATTRIBUTION_KEY_IOS;  // the same value as ATTRIBUTION_KEY
  std::string interAdUnitId;        // 38 chars: 11-char publisher prefix, 16 digits, '/', 10 digits
  std::string viedoAdUnitId;        // same form and same publisher part as interAdUnitId
  std::string ANALYTICS_KEY;        // 20 upper-case letters and digits
};

inline constexpr const char* kServiceKeysFile = "service_keys.json";

// An absent file gives empty keys (logged at info); an unreadable one empty keys and an error.
ServiceKeys ReadServiceKeys(const std::string& path);
// The keys the build was configured with (CMake settings ORE_ATTRIBUTION_KEY & co.), validated.
ServiceKeys BuildServiceKeys();
// The data folder's file when there is one (release packaging), else the build's keys.
ServiceKeys LoadServiceKeys(const std::string& path);
// Keeps the values of the right form; a video unit of another publisher than the interstitial is dropped.
ServiceKeys ValidServiceKeys(ServiceKeys keys);

}  // namespace game
