/*
 * Builds a ServiceKeys from either a JSON file or the build's constants and runs both through
 * ValidServiceKeys, which blanks values of the wrong form. LoadServiceKeys chooses the source as a
 * whole: once a file exists the build's keys are not consulted, even if the file fails to parse or
 * leaves some values out. An empty string is the one sign for both "not configured" and
 * "rejected".
 */
#include "game/ads/service_keys.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include <sstream>
#include "build_settings.h"

#include "engine/core/log.h"

namespace game {
namespace {

constexpr size_t kAttributionKeyLength = 22;
constexpr size_t kAnalyticsKeyLength = 20;
constexpr size_t kUnitIdLength = 38;
constexpr size_t kPublisherPrefix = 11;
constexpr size_t kSlashAt = 27;  // prefix + 16-digit publisher number

// Tests the half-open range from..to, so callers must have checked the size first; they do so
// through the short circuit of &&. The lambda takes unsigned char because the cctype functions are
// undefined for negative values.
bool AllOf(const std::string& s, size_t from, size_t to, int (*pred)(int)) {
  return std::all_of(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(to),
                     [pred](unsigned char c) { return pred(c) != 0; });
}

int IsDigit(int c) { return std::isdigit(c); }
int IsAlnum(int c) { return std::isalnum(c); }
int IsUpperOrDigit(int c) { return std::isupper(c) || std::isdigit(c); }

// The size test comes first and makes the fixed indexes valid. Then index 10 must be '-', 11 to 26
// digits, 27 '/', and 28 to 37 digits; the ten characters before the dash are not checked.
bool IsUnitId(const std::string& s) {
  return s.size() == kUnitIdLength && s[kSlashAt] == '/' && s[kPublisherPrefix - 1] == '-' &&
         AllOf(s, kPublisherPrefix, kSlashAt, IsDigit) && AllOf(s, kSlashAt + 1, s.size(), IsDigit);
}

// An empty value passes silently, so a key that was never configured gives no warning.
void Keep(std::string& value, bool valid, const char* name) {
  if (value.empty() || valid) return;
  eng::Log::Warning("Service key '{}' has the wrong form and is not used.", name);
  value.clear();
}

}  // namespace

ServiceKeys ValidServiceKeys(ServiceKeys k) {
  Keep(k.ATTRIBUTION_KEY,
       k.ATTRIBUTION_KEY.size() == kAttributionKeyLength &&
           AllOf(k.ATTRIBUTION_KEY, 0, k.ATTRIBUTION_KEY.size(), IsAlnum),
       "ATTRIBUTION_KEY");
  // Runs after ATTRIBUTION_KEY was checked, so a missing iOS key inherits a checked value. If the
  // main key was just cleared, a non-empty iOS key no longer equals it and is dropped as well.
  if (k.ATTRIBUTION_KEY_IOS.empty()) k.ATTRIBUTION_KEY_IOS = k.ATTRIBUTION_KEY;
  Keep(k.ATTRIBUTION_KEY_IOS, k.ATTRIBUTION_KEY_IOS == k.ATTRIBUTION_KEY, "ATTRIBUTION_KEY_IOS");
  Keep(k.ANALYTICS_KEY,
       k.ANALYTICS_KEY.size() == kAnalyticsKeyLength &&
           AllOf(k.ANALYTICS_KEY, 0, k.ANALYTICS_KEY.size(), IsUpperOrDigit),
       "ANALYTICS_KEY");
  Keep(k.interAdUnitId, IsUnitId(k.interAdUnitId), "interAdUnitId");
  // Needs interAdUnitId already checked: it is now either empty, and the video unit stands on its
  // own form, or full length, and the first 27 characters of both must match.
  Keep(k.viedoAdUnitId,
       IsUnitId(k.viedoAdUnitId) &&
           (k.interAdUnitId.empty() || k.viedoAdUnitId.compare(0, kSlashAt, k.interAdUnitId, 0, kSlashAt) == 0),
       "viedoAdUnitId");
  return k;
}

ServiceKeys ReadServiceKeys(const std::string& path) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) {
    eng::Log::Info("No service keys at '{}': the outside services run unkeyed.", path);
    return {};
  }
  // A file that does not open leaves the text empty, which the parser rejects, so that case ends
  // in the catch below.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  ServiceKeys keys;
  try {
    const nlohmann::json j = nlohmann::json::parse(text.str());
    // A missing name or a value that is no string leaves the field empty. The contains test must
    // come first, since operator[] on a const json may not be given an absent key.
    auto read = [&j](const char* name, std::string& into) {
      if (j.contains(name) && j[name].is_string()) into = j[name].get<std::string>();
    };
    read("ATTRIBUTION_KEY", keys.ATTRIBUTION_KEY);
    read("ATTRIBUTION_KEY_IOS", keys.ATTRIBUTION_KEY_IOS);
    read("interAdUnitId", keys.interAdUnitId);
    read("viedoAdUnitId", keys.viedoAdUnitId);
    read("ANALYTICS_KEY", keys.ANALYTICS_KEY);
  } catch (const nlohmann::json::exception&) {
    // The parser's message may quote the file, which holds secrets.
    eng::Log::Error("Service keys at '{}' are not readable JSON; the outside services run unkeyed.", path);
    return {};
  }
  return ValidServiceKeys(std::move(keys));
}

ServiceKeys BuildServiceKeys() {
  ServiceKeys keys;
  keys.ATTRIBUTION_KEY = build_settings::kAttributionKey;
  keys.ATTRIBUTION_KEY_IOS = build_settings::kAttributionKey;
  keys.interAdUnitId = build_settings::kInterAdUnitId;
  keys.viedoAdUnitId = build_settings::kVideoAdUnitId;
  keys.ANALYTICS_KEY = build_settings::kAnalyticsKey;
  return ValidServiceKeys(std::move(keys));
}

ServiceKeys LoadServiceKeys(const std::string& path) {
  std::error_code ec;
  if (!path.empty() && std::filesystem::exists(path, ec)) return ReadServiceKeys(path);
  return BuildServiceKeys();
}

}  // namespace game
