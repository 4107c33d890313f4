/*
 * Gathers log lines into a bounded deque: while the console is open, its log sink passes each line
 * to Add, which appends it and drops the oldest ones over the limit.
 */
#include "framework/debugger/debugger_console.h"

#include <algorithm>

namespace fw {

DebuggerConsole::DebuggerConsole(std::size_t maxLines) : maxLines_(std::max<std::size_t>(maxLines, 1)) {}

// The sink's lambda holds `this`, so it has to be removed before the object goes.
DebuggerConsole::~DebuggerConsole() { Close(); }

void DebuggerConsole::Open() {
  // A token of 0 stands for closed, here as in IsOpen.
  if (sinkToken_ != 0) return;
  sinkToken_ = eng::Log::AddSink([this](eng::LogLevel level, std::string_view text) { Add(level, std::string(text)); });
}

void DebuggerConsole::Close() {
  if (sinkToken_ == 0) return;
  eng::Log::RemoveSink(sinkToken_);
  sinkToken_ = 0;
}

void DebuggerConsole::SetMaxLines(std::size_t maxLines) {
  std::lock_guard lock(mutex_);
  maxLines_ = std::max<std::size_t>(maxLines, 1);
  TrimLocked();
}

void DebuggerConsole::Add(eng::LogLevel level, std::string text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::move(text)});
  TrimLocked();
}

void DebuggerConsole::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

// The caller holds mutex_ already; it is not recursive, so it must not be locked again here.
void DebuggerConsole::TrimLocked() {
  while (lines_.size() > maxLines_) lines_.pop_front();
}

std::vector<DebuggerConsole::Line> DebuggerConsole::Lines(bool filtered) const {
  std::lock_guard lock(mutex_);
  // Copies are returned so that the caller can walk them without the lock.
  std::vector<Line> out;
  for (const Line& l : lines_) {
    if (!filtered || ShowsLevel(l.level)) out.push_back(l);
  }
  return out;
}

int DebuggerConsole::Count(eng::LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace fw
