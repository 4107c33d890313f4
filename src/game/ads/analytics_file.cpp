/*
 * Turns each event into a line of JSON and appends it, opening and closing the file every time so
 * that no handle stays open between events. Build only records the options and logs them; LogEvent
 * does not depend on it.
 */
#include "game/ads/analytics_file.h"

#include <fmt/format.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace game {
namespace {

std::string UtcStamp(std::chrono::system_clock::time_point t) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm utc{};
  // gmtime_r fills the caller's struct, whereas gmtime shares a static buffer between threads.
  gmtime_r(&seconds, &utc);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
  // tm_year counts from 1900 and tm_mon from 0, so December 2025 arrives as 125 and 11.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                     utc.tm_hour, utc.tm_min, utc.tm_sec, ms < 0 ? ms + 1000 : ms);
}

}  // namespace

void AnalyticsFile::Build(const AnalyticsOptions& options, std::string_view apiKey) {
  options_ = options;
  eng::Log::Info("Analytics writes events to '{}' (app version {}, API key {}).", path_, options.appVersion,
                 apiKey.empty() ? "absent" : "configured");
}

void AnalyticsFile::LogEvent(std::string_view name, const EventParams& params) {
  if (path_.empty()) {
    eng::Log::Error("Analytics event '{}' dropped: there is no data folder.", name);
    return;
  }
  nlohmann::json line = {{"time", UtcStamp(now())}, {"name", name}, {"parameters", params}};
  // Text from outside may not be UTF-8; a replaced character is better than a lost event.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  // Passing `ec` keeps create_directories from throwing; a folder that could not be made shows up
  // as the failed open below.
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::FILE* file = std::fopen(path_.c_str(), "ab");
  if (!file) {
    eng::Log::Error("Analytics event '{}' not written: can not open '{}'.", name, path_);
    return;
  }
  // The three results are gathered before the test, so the file is closed even after a failed
  // write. Buffered data may fail only at the flush or the close.
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool flushed = std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!written || !flushed || !closed) eng::Log::Error("Analytics event '{}' not written to '{}'.", name, path_);
}

}  // namespace game
