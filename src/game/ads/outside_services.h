// The outside services the ads component talks to. Each is an interface so that a real SDK can be bound
// later and tests can inject fakes; ADComponent comes with local stand-ins (local_services.h).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "game/ads/ad_types.h"

namespace game {

using EventParams = std::map<std::string, std::string>;

// The attribution service tells us how the install came about.
class ConversionListener {
 public:
  virtual ~ConversionListener() = default;
  virtual void OnConversionDataSuccess(const EventParams& data) = 0;
  virtual void OnConversionDataFail(const std::string& error) = 0;
  virtual void OnAppOpenAttribution(const EventParams& data) = 0;
  virtual void OnAttributionFailure(const std::string& error) = 0;
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void SetDebugLog(bool on) = 0;
  virtual void Init(std::string_view devKey, std::string_view appId, ConversionListener* listener) = 0;
  virtual void Start() = 0;
};

struct AnalyticsOptions {
  bool crashReporting = true;
  bool verboseLogging = true;
  bool messaging = true;
  bool allPerformanceMetrics = true;
  std::string appVersion;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void Build(const AnalyticsOptions& options, std::string_view apiKey) = 0;
  virtual void LogEvent(std::string_view name, const EventParams& params) = 0;
};

class SocialService {
 public:
  virtual ~SocialService() = default;
  virtual void Init() = 0;
};

// An ads network. Its events reach the game through ADComponent's On* handlers, possibly from a thread
// of the network's own.
class AdsProvider {
 public:
  virtual ~AdsProvider() = default;
  virtual void Init() = 0;
  virtual void Load(ADType type) = 0;
  virtual bool IsReady(ADType type) const = 0;
  virtual void Show(ADType type) = 0;
};

// The host's current activity on a phone: its native toast and sending the task to the background.
class HostActivity {
 public:
  virtual ~HostActivity() = default;
  // False when the toast could not be shown.
  virtual bool ShowToast(std::string_view text, int milliseconds) = 0;
  // False when the app could not be sent to the background.
  virtual bool MoveTaskToBack() = 0;
};

}  // namespace game
