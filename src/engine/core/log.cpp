/*
 * Filters messages by level, then passes them to the console, an optional log file and the
 * registered sinks. The level, loggers and sink list live in one shared LogState, and its mutex
 * guards every access to them. The console logger is made by the first message that passes the
 * filter. LogCapture is a sink that stores what it receives until it is destroyed.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace eng {
namespace {

struct LogState {
  std::mutex mutex;
  LogLevel minLevel = LogLevel::Info;
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextToken = 1;
};

// Built on first use, so logging also works from the static initialisers of other source files.
LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Fatal:
      return spdlog::level::critical;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::vector<Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (level < s.minLevel) return;
    if (!s.console) {
      s.console = spdlog::stderr_color_mt("orerush");
      s.console->set_pattern("%H:%M:%S.%e %^%l%$ %v");
      // Both loggers are set to trace because minLevel has already filtered; spdlog's default of
      // info would drop Debug messages.
      s.console->set_level(spdlog::level::trace);
    }
    // Passing the text as an argument keeps braces in it from being read as placeholders.
    s.console->log(ToSpd(level), "{}", text);
    if (s.file) s.file->log(ToSpd(level), "{}", text);
    sinks.reserve(s.sinks.size());
    for (auto& entry : s.sinks) sinks.push_back(entry.second);
  }
  // Sinks run outside the lock so that one may log again without deadlocking.
  for (auto& sink : sinks) sink(level, text);
}

void Log::SetMinLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minLevel = level;
}

LogLevel Log::MinLevel() {
  std::lock_guard lock(State().mutex);
  return State().minLevel;
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Tokens count up and are not handed out again, so removing one twice does not hit another sink.
  int token = s.nextToken++;
  s.sinks.emplace_back(token, std::move(sink));
  return token;
}

void Log::RemoveSink(int token) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [token](const auto& e) { return e.first == token; });
}

void Log::OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  try {
    s.file.reset();
    // spdlog refuses a second logger of the same name, so the old one must leave its registry
    // before the new file is opened.
    spdlog::drop("orerush-file");
    s.file = spdlog::basic_logger_mt("orerush-file", path, true);
    s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    s.file->set_level(spdlog::level::trace);
    // Warnings and worse reach the disk at once; lesser messages may sit in the buffer until a
    // later flush, at the latest the one in CloseFile.
    s.file->flush_on(spdlog::level::warn);
  } catch (const spdlog::spdlog_ex& e) {
    s.file.reset();
    // Goes straight to the console logger, since Write would try to lock the mutex already held
    // here.
    if (s.console) s.console->error("Can not open log file '{}': {}", path, e.what());
  }
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) s.file->flush();
  s.file.reset();
  spdlog::drop("orerush-file");
}

// entries_ is declared before token_, so the list exists before the sink can be called.
LogCapture::LogCapture()
    : token_(Log::AddSink([this](LogLevel level, std::string_view text) {
        entries_.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() { Log::RemoveSink(token_); }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.level == level && e.text.find(text) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.level == level; }));
}

}  // namespace eng
