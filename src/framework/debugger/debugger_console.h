// The debugger's log console: the last lines of the log, kept from the moment it is opened, with a
// filter by level. A log line may come from another thread (a download's worker), hence the lock.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace fw {

class DebuggerConsole {
 public:
  struct Line {
    eng::LogLevel level;
    std::string text;
  };

  explicit DebuggerConsole(std::size_t maxLines = 200);
  ~DebuggerConsole();
  DebuggerConsole(const DebuggerConsole&) = delete;
  DebuggerConsole& operator=(const DebuggerConsole&) = delete;

  // Starts listening to the log; a second call does nothing.
  void Open();
  void Close();
  bool IsOpen() const { return sinkToken_ != 0; }

  std::size_t MaxLines() const { return maxLines_; }
  // At least 1; the oldest lines go when it shrinks.
  void SetMaxLines(std::size_t maxLines);
  void Add(eng::LogLevel level, std::string text);
  void Clear();

  bool ShowsLevel(eng::LogLevel level) const { return shown_[static_cast<std::size_t>(level)]; }
  void SetShowsLevel(eng::LogLevel level, bool shown) { shown_[static_cast<std::size_t>(level)] = shown; }

  // Oldest first; `filtered` keeps only the shown levels.
  std::vector<Line> Lines(bool filtered = false) const;
  // Lines of a level held now, shown or not.
  int Count(eng::LogLevel level) const;

 private:
  void TrimLocked();

  mutable std::mutex mutex_;
  std::deque<Line> lines_;
  std::size_t maxLines_;
  std::array<bool, 5> shown_{true, true, true, true, true};
  int sinkToken_ = 0;
};

}  // namespace fw
