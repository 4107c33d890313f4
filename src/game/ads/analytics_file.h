// The analytics service of a host without its SDK: every event becomes one JSON line
//   {"time":"2025-12-22T10:40:00.123Z","name":"start","parameters":{"levelID":"3"}}
// appended to a file (the game uses <data folder>/analytics.jsonl) and flushed at once, so a crash
// loses at most the event being written. A failed write is logged and the game carries on.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "game/ads/outside_services.h"

namespace game {

class AnalyticsFile final : public AnalyticsService {
 public:
  explicit AnalyticsFile(std::string path) : path_(std::move(path)) {}

  void Build(const AnalyticsOptions& options, std::string_view apiKey) override;
  void LogEvent(std::string_view name, const EventParams& params) override;

  const std::string& Path() const { return path_; }
  const AnalyticsOptions& Options() const { return options_; }

  // The clock of the time stamps; tests replace it.
  std::function<std::chrono::system_clock::time_point()> now = [] { return std::chrono::system_clock::now(); };

 private:
  std::string path_;
  AnalyticsOptions options_;
};

}  // namespace game
