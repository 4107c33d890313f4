// The one log of the process: levels, formatting with "{0}" placeholders, and extra sinks
// (the debugger console, tests that look at what was logged).
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Fatal = 4 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view text);

  template <typename... Args>
  static void Debug(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Fatal(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Fatal, fmt::format(f, std::forward<Args>(args)...));
  }

  // Messages below this level are dropped before they reach any sink.
  static void SetMinLevel(LogLevel level);
  static LogLevel MinLevel();

  // Adds a sink beside the console; returns a token for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int token);

  // A log file in the data folder, beside the console.
  static void OpenFile(const std::string& path);
  static void CloseFile();
};

// Collects what is logged while it lives; tests use it to check messages.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Entry {
    LogLevel level;
    std::string text;
  };
  const std::vector<Entry>& Entries() const { return entries_; }
  bool Contains(std::string_view text, LogLevel level) const;
  int Count(LogLevel level) const;

 private:
  std::vector<Entry> entries_;
  int token_;
};

}  // namespace eng
